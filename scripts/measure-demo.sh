#!/usr/bin/env bash
# The whole-process figures of the built demo, each printed with what it
# measures (see README, "Measuring"):
#   start-up   wall time of a headless start that ends after its first
#              presented frame (--frames 0), best of 7, with the glyph cache
#              file present and, separately, removed before each start;
#   memory     peak resident memory of the demo played to its end by its
#              autoplay file;
#   frame rate the unpaced headless frame loop over the stretch of the demo
#              from frame FROM to frame TO (chapter one's and two's scenes,
#              pages typing out and waiting in auto mode): the time of a run
#              to TO minus a run to FROM, best of 3 each;
#   idle       scripts/idle-cpu.sh (needs xvfb-run), unless --no-idle.
# Usage: scripts/measure-demo.sh [BUILD_DIR] [--no-idle]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
idle=1
[ "${2:-}" = "--no-idle" ] && idle=0
orbe="$build/src/engine/orbe"
autoplay="$root/games/demo/autoplay.txt"
from=1000 to=2800
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ORBE_REGISTRY="$work/registry.ini" XDG_RUNTIME_DIR="$work"
fresh() { rm -rf "$work/demo"; cp -r "$build/demo" "$work/demo"; rm -rf "$work/demo/save"; }
# Wall seconds of one run of the engine with the given options.
seconds() {
  local t0 t1
  t0=$(date +%s%N)
  "$orbe" --game "$work/demo" --headless --fixed-clock "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
best() {   # best of N runs, in microseconds
  local n=$1 b=""; shift
  for _ in $(seq "$n"); do
    local t; t=$(seconds "$@")
    if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
  done
  echo "$b"
}
fresh
"$orbe" --game "$work/demo" --headless --fixed-clock --frames 0 >/dev/null 2>&1   # writes the glyph cache
warm=$(best 7 --frames 0)
printf 'start-up to the first frame, glyph cache present: %d ms\n' $(( warm / 1000 ))
cold=""
for _ in 1 2 3; do
  rm -f "$work/demo/_FONTSET.ORB"
  t=$(seconds --frames 0)
  if [ -z "$cold" ] || [ "$t" -lt "$cold" ]; then cold=$t; fi
done
printf 'start-up to the first frame, no glyph cache (the atlas is rendered and written): %d ms\n' $(( cold / 1000 ))
fresh
frames="$(awk '$1 == "#" && $2 == "frames" { print $3 }' "$autoplay")"
/usr/bin/time -f '%M' -o "$work/rss" "$orbe" --game "$work/demo" --headless --fixed-clock --frames "$frames" \
  --input "$autoplay" >/dev/null 2>&1
printf 'peak resident memory of the whole demo (%s frames, autoplay): %d MB\n' "$frames" $(( $(cat "$work/rss") / 1024 ))
a=$(fresh; best 3 --frames "$from" --input "$autoplay")
b=$(fresh; best 3 --frames "$to" --input "$autoplay")
printf 'unpaced frame rate over frames %d-%d (scenes with text pages): %d frames/s\n' "$from" "$to" \
  $(( (to - from) * 1000000 / (b - a) ))
if [ "$idle" = 1 ]; then
  "$root/scripts/idle-cpu.sh" "$build" | head -1 | sed 's/^/idle in a window, title page waiting for a click: /'
fi
