#!/usr/bin/env bash
# Builds and runs every benchmark program under build/bench (or those whose
# names match the arguments). Each reports its speed as a ratio to a memcpy of
# the same bytes measured in the same run.
#   scripts/bench.sh                  all of them
#   scripts/bench.sh glyph_atlas      only glyph_atlas_bench
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORBE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
status=0
while IFS= read -r program; do
  name="$(basename "$program")"
  if [ $# -gt 0 ]; then
    wanted=0
    for pattern in "$@"; do [[ "$name" == *"$pattern"* ]] && wanted=1; done
    [ "$wanted" = 1 ] || continue
  fi
  echo "== $name"
  "$program" --benchmark_counters_tabular=true || status=1
done < <(find "$build/bench" -type f -name '*_bench' -perm -u+x | sort)
exit $status
