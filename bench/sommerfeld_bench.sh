#!/usr/bin/env bash
# Whole-process timing of the accurate engine over the Sommerfeld ground against nec2c's
# GN 2, same wire, ground and frequencies or heights: `dipole sweep` (writing its results
# file to /dev/null), the engine alone (tools' sommerfeld_sweep) and nec2c run in turn so
# all see the same machine load; medians of the wall-clock times.
#   1. a 101-point frequency sweep: 10.5 m, radius 1 cm, 2 m over 0.005 S/m / 13,
#      13 to 15 MHz; nec2c 51 segments, the engine 52 (it needs a node at the feed).
#   2. a 101-point height sweep at 7 MHz: a half wave (21.41 m), radius 1 mm, heights 0.01
#      to 1 wavelength over the same ground; nec2c 101 segments in 101 structures of one
#      deck (NX), the engine 100.
#   3. dipole resonate (7.1 MHz, 1 mm, 10 m over 0.005/13) as a whole process (hyperfine);
#      with DIPOLE_BEFORE=/path/to/an/older/dipole also that binary, the two alternating:
#      rounds of hyperfine runs of each, the median over all rounds.
# Prints a markdown table, then where the engine's time goes (kernel tables, fill, solve).
#
#   bench/sommerfeld_bench.sh [BUILD_DIR] [REPETITIONS]
#
# BUILD_DIR defaults to build (dipole and tools' sommerfeld_sweep), REPETITIONS to 11. Needs nec2c
# (Debian package nec2c) and bash 5 (EPOCHREALTIME).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
reps=${2:-11}
sweep=$build/sommerfeld_sweep
command -v nec2c >/dev/null || { echo "sommerfeld_bench: nec2c is not installed" >&2; exit 1; }
[ -x "$sweep" ] || { echo "sommerfeld_bench: no executable $sweep" >&2; exit 1; }
dipole=$build/dipole
[ -x "$dipole" ] || { echo "sommerfeld_bench: no executable $dipole" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

cat >frequency.nec <<'DECK'
CM 10.5 m dipole, radius 1 cm, 2 m over ground 0.005 S/m, eps 13, Sommerfeld
CE
GW 1 51 -5.25 0 2 5.25 0 2 0.01
GE 1
GN 2 0 0 0 13 0.005
EX 0 1 26 0 1 0
FR 0 101 0 0 13 0.02
XQ
EN
DECK
frequencyArgs=(frequency 13 0.02 101 10.5 0.01 2 0.005 13 52)
frequencyProduct=(sweep --kind 4 --ground 0.005,13 --height 2 --entry 10.5,13,15,1 --segments 52)

lambda=42.827494  # m at 7 MHz
awk -v lam=$lambda 'BEGIN {
  x = lam / 4
  for (i = 0; i < 101; i++) {
    h = (0.01 + 0.0099 * i) * lam
    printf "CM half wave, radius 1 mm, %.6f m over 0.005 S/m, eps 13\nCE\n", h
    printf "GW 1 101 %.6f 0 %.6f %.6f 0 %.6f 0.001\nGE 1\n", -x, h, x, h
    printf "GN 2 0 0 0 13 0.005\nEX 0 1 51 0 1 0\nFR 0 1 0 0 7.0 0\nXQ\n%s\n", (i < 100) ? "NX" : "EN"
  }
}' >height.nec
heightArgs=(height 7 $(awk -v l=$lambda 'BEGIN {printf "%.6f %.6f", 0.01 * l, 0.0099 * l}') 101
  $(awk -v l=$lambda 'BEGIN {printf "%.6f", l / 2}') 0.001 0.005 13 100)
heightProduct=(sweep --kind 5 --ground 0.005,13 --segments 100 --entry
  "$(awk -v l=$lambda 'BEGIN {printf "7,%.6f,%.6f,%.6f,0.1", l / 2, 0.01 * l, l}')")

# $1 = name, then the engine's arguments; the deck is $1.nec, the product's arguments the
# array named $1Product (`dipole sweep`, the results file to /dev/null).
race() {
  local name=$1
  shift
  local -n product=${name}Product
  "$sweep" "$@" >/dev/null  # warm the page cache for all three
  "$dipole" "${product[@]}" --data /dev/null
  nec2c -i "$name.nec" -o "$name.out"
  : >ours.times
  : >product.times
  : >nec.times
  for ((i = 0; i < reps; i++)); do
    t0=$(now_us)
    "$sweep" "$@" >/dev/null
    t1=$(now_us)
    nec2c -i "$name.nec" -o "$name.out"
    t2=$(now_us)
    "$dipole" "${product[@]}" --data /dev/null
    t3=$(now_us)
    echo $((t1 - t0)) >>ours.times
    echo $((t2 - t1)) >>nec.times
    echo $((t3 - t2)) >>product.times
  done
  awk -v a="$(median <ours.times)" -v b="$(median <nec.times)" -v p="$(median <product.times)" \
    -v n="$name" 'BEGIN {
    printf "| 101-point %s sweep | %.1f ms | %.1f ms | %.1f ms | %.1f x |\n", n, p / 1000, a / 1000,
      b / 1000, b / p
  }' >>rows.md
  echo "- $name sweep, where the engine's time goes: $("$sweep" "$@" --profile 2>&1 >/dev/null)" >>where.md
}

: >rows.md
: >where.md
race frequency "${frequencyArgs[@]}"
race height "${heightArgs[@]}"

# 3. dipole resonate as a whole process (the default accurate engine over the Sommerfeld
# ground), median of hyperfine's runs; nec2c has no such command. An older binary, if given,
# runs in the same rounds, so both see the same machine load.
resonate=(resonate --frequency 7.1 --radius 0.1 --height 10 --ground 0.005,13)
if command -v hyperfine >/dev/null; then
  commands=("$dipole ${resonate[*]}")
  [ -n "${DIPOLE_BEFORE:-}" ] && commands+=("$DIPOLE_BEFORE ${resonate[*]}")
  : >resonate.times
  for ((round = 0; round < reps; round++)); do
    hyperfine -N -w 1 -r 3 --export-json round.json "${commands[@]}" >/dev/null
    # one line per run: command index, seconds
    awk '/"times": \[/ {c++; t = 1; next} t && /\]/ {t = 0} t {gsub(/[ ,]/, ""); print c, $0}' \
      round.json >>resonate.times
  done
  median_ms() { awk -v c="$1" '$1 == c {print 1000 * $2}' resonate.times | median; }
  awk -v m="$(median_ms 1)" 'BEGIN {printf "| dipole resonate --frequency 7.1 --radius 0.1 --height 10 --ground 0.005,13 | %.1f ms | | | |\n", m}' >>rows.md
  if [ -n "${DIPOLE_BEFORE:-}" ]; then
    awk -v m="$(median_ms 2)" -v b="$DIPOLE_BEFORE" 'BEGIN {printf "| the same, %s | %.1f ms | | | |\n", b, m}' >>rows.md
  fi
fi

echo "medians of $reps alternating whole-process runs (resonate: hyperfine, $reps rounds of 3 runs)"
echo
echo "| | dipole sweep / resonate | the engine (tools' sommerfeld_sweep) | nec2c GN 2 | ratio, dipole to nec2c |"
echo "|---|---|---|---|---|"
cat rows.md
echo
cat where.md
