#!/usr/bin/env bash
# Configures (once) and builds into build/ with Ninja.
#   scripts/build.sh [TARGET...]    the targets given, or everything
# The build is the Release configuration (-O3), the one players, packagers,
# the benchmarks and CI all use; ORBE_BUILD_TYPE picks another (for example
# RelWithDebInfo for a debugger), and a build folder made with another type is
# configured again.
# ORBE_CMAKE_OPTIONS adds options to the configure step (it is then run again,
# which keeps the build folder): ORBE_CMAKE_OPTIONS=-DORBE_WERROR=ON scripts/build.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
options="${ORBE_CMAKE_OPTIONS:-}"
type="${ORBE_BUILD_TYPE:-Release}"
if [ ! -f "$build/build.ninja" ] || [ -n "$options" ] ||
   ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$build/CMakeCache.txt" 2>/dev/null; then
  # shellcheck disable=SC2086  # the options are separate words
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" $options >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" ${targets[@]+"${targets[@]}"}
