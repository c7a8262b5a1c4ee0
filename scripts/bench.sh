#!/usr/bin/env bash
# Builds every benchmark in Release (-O3, in its own build folder) and runs
# them all, printing each figure with its ratio to a memcpy of the same bytes
# measured in the same run (x_memcpy). Extra arguments go to every program
# (for example --benchmark_filter=Alpha).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BENCH_BUILD_DIR:-$root/build-bench}"
bash "$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBE_TESTS=OFF -DORBE_BENCH=ON >/dev/null
fi
cmake --build "$build" --target benchmarks -j "$(nproc)"
results="$build/bench-results"
mkdir -p "$results"
while read -r program; do
  [ -n "$program" ] || continue
  name="$(basename "$program")"
  run=()
  # Window presents need a display: a 1920 x 1080 Xvfb screen when there is none.
  if [ "$name" = window_present_bench ] && [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_AUDIODRIVER=dummy)
  fi
  ${run[@]+"${run[@]}"} "$program" --benchmark_format=json --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@" >/dev/null
  python3 - "$results/$name.json" "$name" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
print(f"== {sys.argv[2]}")
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "x_memcpy"}
for b in data.get("benchmarks", []):
    if b.get("error_occurred"):
        print(f"  {b['name']}: ERROR {b.get('error_message', '')}")
        continue
    ratio = b.get("x_memcpy")
    ratio_text = f"{ratio:8.2f} x memcpy" if ratio is not None else "   (no memcpy ratio)"
    extra = ", ".join(f"{k}={v:.4g}" if isinstance(v, float) else f"{k}={v}"
                      for k, v in b.items() if k not in skip)
    label = f" [{b['label']}]" if b.get("label") else ""
    print(f"  {b['name']}{label}: {b['real_time']:.4g} {b['time_unit']}  {ratio_text}  {extra}")
PY
done < "$build/benchmarks.txt"
echo "JSON results are in $results"
