#!/usr/bin/env bash
# Measures the CPU the demo uses in a real window while its first page (the
# title) waits for a click: starts it under xvfb-run, waits 9 s (the
# six-second opening movie and the title's fade come first), then reads the
# process's user and system time 10 s apart. Usage: scripts/idle-cpu.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${ORBE_BUILD_DIR:-$root/build}}"
if [ -z "${IDLE_CPU_INSIDE:-}" ]; then
  exec env IDLE_CPU_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ORBE_REGISTRY="$work/registry.ini" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy
"$build/src/engine/orbe" --game "$build/demo" --dump-state "$work/state.json" &
pid=$!
sleep 9
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); s0=$(date +%s.%N)
sleep 10
t1=$(ticks); s1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
kill -TERM "$pid"; wait "$pid" || true
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
  'BEGIN { printf "cpu %.1f %% of one core over %.1f s (%d ticks at %d Hz)\n", 100*(b-a)/hz/(s1-s0), s1-s0, b-a, hz }'
grep -o '"waitState":[0-9]*' "$work/state.json" || true
