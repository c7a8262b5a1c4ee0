#!/usr/bin/env bash
# ORBE beside ONScripter (Debian's "onscripter" package, installed when
# missing) on the same one-page game: an 800 x 600 background and one line
# of text waiting for a click, each in a window on one Xvfb display, in
# alternating pairs so that both meet the same machine load:
#   start-up  wall time from launch to the first frame and exit (ORBE
#             --frames 1; ONScripter's script ends after its background),
#             median of 7 pairs;
#   memory    peak resident memory (VmHWM) after 3 s on the waiting page;
#   idle      CPU over 10 s while the page waits, after 3 s of start.
# Usage: scripts/compare-peers.sh [BUILD_DIR]
set -euo pipefail
export PATH="$PATH:/usr/games"   # where Debian puts onscripter
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${ORBE_BUILD_DIR:-$root/build}}" && pwd)"
if [ -z "${COMPARE_PEERS_INSIDE:-}" ]; then
  command -v onscripter >/dev/null || { apt-get update -qq && apt-get install -y -qq onscripter >/dev/null; }
  exec env COMPARE_PEERS_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
orbe="$build/src/engine/orbe"
tool="$build/tools/orbe-tool"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ORBE_REGISTRY="$work/registry.ini" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy

# The ORBE game: the new-game skeleton with a one-page script.
"$tool" new "$work/orbe-src" >/dev/null
printf '@BG BG_START,0\n@WIN_OPEN 0\nThis is the only page; it waits for a click.\n\\\n' > "$work/orbe-src/scripts/_start.S"
"$tool" build "$work/orbe-src" -o "$work/orbe" >/dev/null
# The ONScripter games: the same picture, the same line (one ends at once).
for game in ons ons-first; do
  mkdir -p "$work/$game"
  cp "$work/orbe-src/pictures/BG_START.png" "$work/$game/bg.png"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/$game/default.ttf"
done
printf ';mode800\n*define\ngame\n*start\nbg "bg.png",1\n`This is the only page; it waits for a click.\\\nend\n' > "$work/ons/0.txt"
printf ';mode800\n*define\ngame\n*start\nbg "bg.png",1\nend\n' > "$work/ons-first/0.txt"

run_orbe() { "$orbe" --game "$work/orbe" "$@" >/dev/null 2>&1; }
# Its SDL 1.2 layer finds no display unless told the X11 driver, and even
# then it fails to open the display now and then ("Couldn't open X11
# display", at once): such a start is tried again and not counted.
run_ons() { SDL_VIDEODRIVER=x11 onscripter --root "$1" >"$work/ons.log" 2>&1; grep -q "^Display:" "$work/ons.log"; }
ms() {   # wall milliseconds of one successful run, up to 20 tries
  local t0 t1
  for _ in $(seq 20); do
    t0=$(date +%s%N)
    if "$@"; then t1=$(date +%s%N); echo $(( (t1 - t0) / 1000000 )); return; fi
  done
  echo "no successful run of $*" >&2; exit 1
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

orbe_times=() ons_times=()
run_orbe --frames 1 || true; run_ons "$work/ons-first" || true   # warm the file cache
for _ in 1 2 3 4 5 6 7; do
  orbe_times+=("$(ms run_orbe --frames 1)")   # ORBE ends with status 0 after its frames
  ons_times+=("$(ms run_ons "$work/ons-first")")
done
orbe_start=$(printf '%s\n' "${orbe_times[@]}" | median)
ons_start=$(printf '%s\n' "${ons_times[@]}" | median)

# Starts a program on the waiting page; prints "peak_kB idle_percent".
measure() {
  local pid hz t0 t1 s0 s1 peak
  for _ in $(seq 20); do   # a start that failed at once is made again
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 3
    [ -e "/proc/$pid/status" ] && break
  done
  hz=$(getconf CLK_TCK)
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
  sleep 10
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v p="$peak" -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
    'BEGIN { printf "%d %.2f\n", p, 100 * (b - a) / hz / (s1 - s0) }'
}
read -r orbe_peak orbe_idle < <(measure "$orbe" --game "$work/orbe")
read -r ons_peak ons_idle < <(measure env SDL_VIDEODRIVER=x11 onscripter --root "$work/ons")

printf '%-34s %10s %12s %8s\n' "one-page game in a window (Xvfb)" ORBE ONScripter ratio
printf '%-34s %8d ms %9d ms %8.2f\n' "start-up to first frame and exit" "$orbe_start" "$ons_start" \
  "$(awk -v a="$orbe_start" -v b="$ons_start" 'BEGIN { print a / b }')"
printf '%-34s %8d MB %9d MB %8.2f\n' "peak resident memory" $((orbe_peak / 1024)) $((ons_peak / 1024)) \
  "$(awk -v a="$orbe_peak" -v b="$ons_peak" 'BEGIN { print a / b }')"
printf '%-34s %9.2f %% %10.2f %% %8.2f\n' "idle CPU while the page waits" "$orbe_idle" "$ons_idle" \
  "$(awk -v a="$orbe_idle" -v b="$ons_idle" 'BEGIN { print (b > 0 ? a / b : 0) }')"
echo "start-up runs (ms): ORBE ${orbe_times[*]}; ONScripter ${ons_times[*]}"
