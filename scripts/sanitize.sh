#!/usr/bin/env bash
# Builds and runs the tests under a sanitizer, each in its own build folder.
#   scripts/sanitize.sh asan    AddressSanitizer + UndefinedBehaviorSanitizer with
#                               leak detection, the whole suite (build-asan/)
#   scripts/sanitize.sh tsan    ThreadSanitizer, the tests of the threaded parts:
#                               kit (mixer, movies, fonts, text conversion), sound, text and the
#                               end-to-end runs (build-tsan/)
# Extra arguments go to ctest (for example -R Movie).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-asan}"
shift || true
# The ThreadSanitizer run builds only the programs of the tests it runs.
targets=()
case "$kind" in
  asan) build="$root/build-asan"; options=(-DORBE_SANITIZE=ON) ;;
  tsan) build="$root/build-tsan"; options=(-DORBE_TSAN=ON)
        for t in orbe orbe-tool kit_tests sound_tests text_tests debug_tests engine_tests graphics_tests screens_tests \
                 e2e_tests demo_play_tests save_screen_run_tests save_screen_demo_run_tests gallery_run_tests; do
          targets+=(--target "$t")
        done ;;
  *) echo "usage: scripts/sanitize.sh [asan|tsan] [ctest options...]" >&2; exit 2 ;;
esac
bash "$root/scripts/setup.sh"
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBE_BENCH=OFF "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" ${targets[@]+"${targets[@]}"}
cd "$build"
if [ "$kind" = asan ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --output-on-failure -j "$(nproc)" "$@"
else
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
  ctest --output-on-failure -j "$(nproc)" -R '(Run|Mixer|Sound|Movie|Glyph|SmallText|Kit|Stream|DemoPlay|TextEncoding|FontFace)' "$@"
fi
