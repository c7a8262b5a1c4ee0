#!/usr/bin/env bash
# Builds and runs every benchmark; each reports its time as a ratio to memcpy
# measured in the same run (the x_memcpy counters).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
for bench in $(find "$build/bench" -type f -executable -name '*_bench' | sort); do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
