#!/usr/bin/env bash
# Builds the engine and plays the demo game: in a window when a display
# exists, otherwise headless from start to end with the scripted clicks of
# games/demo/autoplay.txt, writing a screenshot of the title, each chapter and
# the ending. Only what it plays is built (orbe, orbe-tool and the demo
# folder), not the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" orbe orbe-tool demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/engine/orbe" --game "$build/demo" "$@"
fi
shots="$build/demo-screenshots"
bash "$root/scripts/autoplay-demo.sh" "$build" "$shots" "$@"
echo "No display: played the demo headless from start to end (games/demo/autoplay.txt);"
echo "the screenshots of the title, both chapters and the ending are in $shots/"
