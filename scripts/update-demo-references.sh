#!/usr/bin/env bash
# Writes the reference screenshots of the demo test again
# (tests/e2e/demo_reference/*.png) after the demo's art or story changed on
# purpose: builds what the demo needs, plays it headless with
# games/demo/autoplay.txt and keeps one picture for each "# shot" line there.
# Look at the new pictures before committing them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" orbe orbe-tool demo
rm -f "$root/tests/e2e/demo_reference/"*.png
bash "$root/scripts/autoplay-demo.sh" "$build" "$root/tests/e2e/demo_reference"
echo "The demo's reference screenshots are in tests/e2e/demo_reference/:"
ls "$root/tests/e2e/demo_reference"
