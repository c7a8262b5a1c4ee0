#!/usr/bin/env bash
# Lists writes into a unit's state from outside the unit's folder, in src/ (a
# review aid: units change their own state and ask other units through their
# headers). It finds:
#  1. e.MEMBER.field... followed by =, +=, -=, |=, &=, ++, -- (not ==), or ++/-- before it;
#  2. a mutating call on it: e.MEMBER.field....fill( / clear( / push_back( / resize( / assign( / erase( / insert(;
#  3. a mutable reference bound to it (auto& x = e.MEMBER..., Type& x = e.MEMBER...), which the code then writes through.
# Usage: scripts/unit-writes.sh [TREE [MEMBER...]]   (TREE defaults to this checkout)
cd "${1:-$(dirname "$0")/..}"; [ $# -gt 0 ] && shift
declare -A owner=(
 [interp]=scenario [dispatch]=engine [clock]=engine [settings]=engine [sets]=engine [options]=engine
 [quickButtons]=text [messageWindow]=text [glyphAtlas]=text
 [choices]=screens [saves]=screens [gallery]=screens [configScreen]=screens [systemSettings]=screens
 [screenMode]=screens [viewer]=screens [dictionary]=screens
 [pictureCache]=graphics [usageCaches]=graphics [layers]=graphics [composer]=graphics [movie]=graphics [transition]=graphics
 [sound]=sound [logs]=debug [smallText]=debug [kit]=kit)
members=("$@"); [ ${#members[@]} -eq 0 ] && members=("${!owner[@]}")
total=0
for m in "${members[@]}"; do
  o=${owner[$m]}
  F="\be(ngine)?\.$m(\.[A-Za-z_0-9]+|\[[^]]*\])*"
  w=$(grep -rnE "$F *(=[^=]|\+=|-=|\|=|&=|\+\+|--)|(\+\+|--)$F|$F\.(fill|clear|push_back|resize|assign|erase|insert)\(" src | grep -v "^src/$o/")
  a=$(grep -rnE "[A-Za-z_:<>]+& *[A-Za-z_]+ *= *$F;" src | grep -v "const " | grep -v "^src/$o/")
  n=$(printf "%s\n%s\n" "$w" "$a" | grep -c .)
  if [ "$n" -gt 0 ]; then echo "== $m ($o): $n"; printf "%s\n%s\n" "$w" "$a" | grep . | sed 's/^/   /'; fi
  total=$((total+n))
done
echo "TOTAL $total"
