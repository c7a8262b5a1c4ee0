#!/usr/bin/env bash
# Configures (once) and builds into build/ with Ninja.
#   scripts/build.sh [TARGET...]    the targets given, or everything
# ORBE_CMAKE_OPTIONS adds options to the configure step (it is then run again,
# which keeps the build folder): ORBE_CMAKE_OPTIONS=-DORBE_WERROR=ON scripts/build.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
options="${ORBE_CMAKE_OPTIONS:-}"
if [ ! -f "$build/build.ninja" ] || [ -n "$options" ]; then
  # shellcheck disable=SC2086  # the options are separate words
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo $options >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" ${targets[@]+"${targets[@]}"}
