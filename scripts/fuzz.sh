#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each one:
# first over its seed corpus in the repository, then, when SECONDS is given
# and above 0, for SECONDS of fuzzing each. New inputs go to a scratch folder
# under build-fuzz/; crashes are kept in build-fuzz/findings/<target>/.
# PATTERN, when given, picks the targets whose names match it (grep -E).
# ORBE_FUZZ_JOBS=N runs up to N targets at once (1 by default; on a machine
# with more cores than targets need, nproc - 1 leaves one for the rest), each
# target's lines printed together when it ends.
#   scripts/fuzz.sh [SECONDS [PATTERN]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-0}"
pattern="${2:-.}"
build="$root/build-fuzz"
bash "$root/scripts/setup.sh"
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang (apt-get install clang)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBE_FUZZ=ON -DORBE_TESTS=OFF -DORBE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
# Leaks inside system libraries are suppressed as in the sanitized test run.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
jobs="${ORBE_FUZZ_JOBS:-1}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
# One target: its seeds, then SECONDS of fuzzing; a failure leaves LOG.failed.
run_target() {
  local name="$1" dir="$2" seeds="$3" log="$4" binary s
  binary="$(find "$build/fuzz" -type f -name "$name" -perm -u+x | head -1)"
  [ -n "$binary" ] || { echo "$name: not built"; touch "$log.failed"; return; }
  local seed_dirs=()
  for s in $seeds; do seed_dirs+=("$dir/$s"); done
  echo "== $name over ${seeds}"
  "$binary" -runs=0 "${seed_dirs[@]}" 2>&1 | tail -2 || { echo "$name: a seed fails"; touch "$log.failed"; return; }
  if [ "$seconds" -gt 0 ]; then
    local work="$build/corpus/$name" findings="$build/findings/$name"
    mkdir -p "$work" "$findings"
    "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "${seed_dirs[@]}" 2>&1 | grep -E "stat::number_of_executed_units|cov:|ERROR|SUMMARY" | tail -4 ||
      touch "$log.failed"
  fi
}
# Each "orbe_add_fuzzer(NAME ... [SEEDS DIR...])" call names a target and its seeds.
while IFS= read -r file; do
  dir="$(dirname "$file")"
  while read -r name seeds; do
    echo "$name" | grep -Eq "$pattern" || continue
    if [ "$jobs" -le 1 ]; then
      run_target "$name" "$dir" "$seeds" "$logs/$name"
    else
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
      { run_target "$name" "$dir" "$seeds" "$logs/$name" >"$logs/$name.log" 2>&1; cat "$logs/$name.log"; } &
    fi
  done < <(awk '   # one "NAME SEEDS..." line per orbe_add_fuzzer(...) call, over as many lines as it takes
             /orbe_add_fuzzer\(/ { call = ""; inside = 1 }
             inside { call = call " " $0 }
             inside && /\)/ {
               inside = 0
               sub(/.*orbe_add_fuzzer\(/, "", call)
               split(call, words, /[ \t]+/)
               name = words[1]
               seeds = ""
               if (match(call, /SEEDS [^)]*/)) seeds = substr(call, RSTART + 6, RLENGTH - 6)
               if (seeds == "") { seeds = name; sub(/_fuzzer$/, "", seeds); seeds = "corpus/" seeds }
               print name, seeds
             }' "$file")
done < <(find "$root/fuzz" -mindepth 2 -name CMakeLists.txt | sort)
wait
failed=0
for f in "$logs"/*.failed; do
  [ -e "$f" ] || continue
  echo "$(basename "$f" .failed): failed" >&2
  failed=1
done
exit $failed
