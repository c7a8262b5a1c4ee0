#!/usr/bin/env bash
# Plays the built demo headless from its title to its end with the scripted
# clicks of games/demo/autoplay.txt and the fixed clock, writing the
# screenshots that file names ("# shot NAME FRAME") as OUT_DIR/NAME.png.
# It plays a copy of the demo folder, so its saves stay out of the build.
# Usage: scripts/autoplay-demo.sh BUILD_DIR OUT_DIR [orbe options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
shift 2
autoplay="$root/games/demo/autoplay.txt"
frames="$(awk '$1 == "#" && $2 == "frames" { print $3 }' "$autoplay")"
shots=()
while read -r name frame; do
  shots+=(--screenshot "$frame:$out/$name.png")
done < <(awk '$1 == "#" && $2 == "shot" { print $3, $4 }' "$autoplay")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo" "$work/demo"
rm -rf "$work/demo/save"
ORBE_REGISTRY="$work/registry.ini" "$build/src/engine/orbe" --game "$work/demo" --headless --fixed-clock \
  --frames "$frames" --input "$autoplay" "${shots[@]}" "$@"
