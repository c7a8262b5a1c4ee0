#!/usr/bin/env bash
# Builds and runs every benchmark; each reports its ratio to a memcpy of the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
for program in "$build"/bench/*/*_bench; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
