#!/usr/bin/env bash
# Builds the engine and plays the demo game: in a window when a display
# exists, otherwise headless for a few seconds with a screenshot. Only what
# it plays is built (orbe, orbe-tool and the demo folder), not the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" orbe orbe-tool demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/engine/orbe" --game "$build/demo" "$@"
fi
shot="$build/demo-screenshot.png"
"$build/src/engine/orbe" --game "$build/demo" --headless --frames 300 --screenshot "last:$shot" "$@"
echo "No display: played the demo headless for 300 frames; the last frame is in $shot"
