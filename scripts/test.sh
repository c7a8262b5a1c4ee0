#!/usr/bin/env bash
# Builds and runs every test. Under CI (CI=true) warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
if [ "${CI:-}" = true ]; then
  export ORBE_CMAKE_OPTIONS="${ORBE_CMAKE_OPTIONS:-} -DORBE_WERROR=ON"
fi
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
