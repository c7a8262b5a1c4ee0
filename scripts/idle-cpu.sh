#!/usr/bin/env bash
# Measures the CPU a game uses in a real window (under xvfb-run), as the time
# its threads spent on a processor over a stretch of time (the scheduler's own
# nanosecond figures, /proc/PID/task/*/schedstat; the 100 Hz tick count of the
# process's stat is too coarse for a figure near 1 %).
#   scripts/idle-cpu.sh [BUILD_DIR]            the demo while its first page (the
#       title) waits for a click: 9 s after the start (the six-second opening
#       movie and the title's fade come first), over 10 s
#   scripts/idle-cpu.sh [BUILD_DIR] --reveal   a page revealing its text: a
#       one-page game (orbe-tool new, 800 x 600) whose three lines type out at
#       a slow speed for about 12 s, from 1.5 s after the start over 8 s; the
#       picture at the end is kept as reveal-end.png in the build folder, to
#       see that the text was still typing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${ORBE_BUILD_DIR:-$root/build}}" && pwd)"
mode="${2:-}"
if [ -z "${IDLE_CPU_INSIDE:-}" ]; then
  exec env IDLE_CPU_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$mode"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ORBE_REGISTRY="$work/registry.ini" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy
if [ "$mode" = --reveal ]; then
  "$build/tools/orbe-tool" new "$work/src" >/dev/null
  line="ゆっくりと文字が現れるページです。一文字ずつ"
  printf '@BG BG_START,0\n@WIN_OPEN 0\n[S 3]%s\n%s\n%s\n\\\n' "$line" "$line" "$line" > "$work/src/scripts/_start.S"
  "$build/tools/orbe-tool" build "$work/src" -o "$work/game" >/dev/null
  game="$work/game" settle=1.5 span=8 shot=(--screenshot "last:$build/reveal-end.png")
else
  game="$build/demo" settle=9 span=10 shot=()
fi
"$build/src/engine/orbe" --game "$game" --dump-state "$work/state.json" ${shot[@]+"${shot[@]}"} &
pid=$!
sleep "$settle"
# Nanoseconds on a processor, thread by thread ("TID NS" lines).
oncpu() { for f in /proc/"$pid"/task/*/schedstat; do t="${f%/schedstat}"; echo "${t##*/} $(cut -d' ' -f1 "$f")"; done; }
oncpu >"$work/t0"; s0=$(date +%s.%N)
sleep "$span"
oncpu >"$work/t1"; s1=$(date +%s.%N)
kill -TERM "$pid"; wait "$pid" || true
# Threads alive at both readings; one that started between them counts from 0.
awk -v s0="$s0" -v s1="$s1" 'NR == FNR { before[$1] = $2; next }
  { used += $2 - ($1 in before ? before[$1] : 0); n++ }
  END { printf "cpu %.2f %% of one core over %.1f s (%d threads)\n", 100 * used / 1e9 / (s1 - s0), s1 - s0, n }' \
  "$work/t0" "$work/t1"
grep -o '"waitState":[0-9]*' "$work/state.json" || true
