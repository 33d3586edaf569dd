#!/usr/bin/env bash
# Whole-process timing of a 101-point frequency sweep beside nec2c running the same 101
# frequencies for the same wire, and the input impedance of both at a few heights.
#
#   bench/peer_bench.sh [DIPOLE] [REPETITIONS]
#
# DIPOLE defaults to build/dipole, REPETITIONS to 21. The two programs run alternately, so
# both see the same machine load; the medians of the wall-clock times are reported. Needs
# nec2c (Debian package nec2c) and bash 5 (EPOCHREALTIME).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
dipole=$(realpath "${1:-$here/build/dipole}")
reps=${2:-21}
command -v nec2c >/dev/null || { echo "peer_bench: nec2c is not installed" >&2; exit 1; }
[ -x "$dipole" ] || { echo "peer_bench: no executable $dipole" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The wire: 10.5 m end to end, 1 cm radius, horizontal at height H over ground of
# 0.005 S/m and dielectric constant 13 (NEC's reflection-coefficient ground, GN 0), fed at
# the centre of 51 segments. $1 = height, $2 = FR card.
nec_deck() {
  cat <<EOF
CM 10.5 m dipole, radius 1 cm, $1 m over ground 0.005 S/m, eps 13
CE
GW 1 51 -5.25 0 $1 5.25 0 $1 0.01
GE 1
GN 0 0 0 0 13 0.005
EX 0 1 26 0 1 0
$2
XQ
EN
EOF
}

# R and X at the feed for the frequency printed as $2 ("1.4200E+01") in NEC output $1.
nec_impedance() {
  awk -v f="$2" 'index($0, "FREQUENCY : " f) {seen = 1}
    seen && $1 == "1" && $2 == "26" && NF >= 11 {printf "%.4f %.4f\n", $7, $8; exit}' "$1"
}

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

nec_deck 10 "FR 0 101 0 0 13 0.02" >sweep.nec
sweep_args=(sweep --kind 4 --model classic --ground 0.005,13 --height 10 --entry 10.5,13,15,1)

"$dipole" "${sweep_args[@]}"  # warm the page cache for both
nec2c -i sweep.nec -o sweep.out
: >dipole.times
: >nec.times
for ((i = 0; i < reps; i++)); do
  t0=$(now_us)
  "$dipole" "${sweep_args[@]}"
  t1=$(now_us)
  nec2c -i sweep.nec -o sweep.out
  t2=$(now_us)
  echo $((t1 - t0)) >>dipole.times
  echo $((t2 - t1)) >>nec.times
done
ours=$(median <dipole.times)
theirs=$(median <nec.times)

echo "101-point frequency sweep, 10.5 m, 1 cm, 13-15 MHz, 10 m over 0.005 S/m / 13"
echo "medians of $reps alternating runs, whole processes:"
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "  dipole sweep    %8.1f ms\n", a / 1000
  printf "  nec2c (51 seg)  %8.1f ms\n", b / 1000
  printf "  ratio           %8.1f x\n", b / a }'

echo "input impedance at 14.2 MHz (ohm):"
read -r r x < <(awk '$1 == "14.2000" {print $2, $3; exit}' KERVANO.DAT)
echo "  dipole sweep    $r $x"
read -r r x < <(nec_impedance sweep.out "1.4200E+01")
echo "  nec2c           $r $x"

echo
echo "input impedance at 14.2 MHz by height (ohm); free space first:"
printf "  %-10s %-22s %-22s\n" "height" "dipole" "nec2c"
pair() { awk '{printf "%.2f %+.2fj", $1, $2}'; }
json=$("$dipole" point --model classic --frequency 14.2 --length 10.5 --radius 1 --height 10 \
  --conductivity 0.005 --permittivity 13 --json)
ours=$(sed -E 's/.*"free_space": \{"r": ([^,]*), "x": ([^,]*),.*/\1 \2/' <<<"$json")
nec_deck 10 "FR 0 1 0 0 14.2 0" | sed '/^GN/d; s/^GE 1/GE 0/' >point.nec
nec2c -i point.nec -o point.out
printf "  %-10s %-22s %-22s\n" "free space" "$(pair <<<"$ours")" \
  "$(nec_impedance point.out "1.4200E+01" | pair)"
for h in 5 10 15 20; do
  ours=$("$dipole" point --model classic --frequency 14.2 --length 10.5 --radius 1 --height "$h" \
    --conductivity 0.005 --permittivity 13 --json |
    sed -E 's/.*"input": \{"r": ([^,]*), "x": ([^}]*)\}.*/\1 \2/')
  nec_deck "$h" "FR 0 1 0 0 14.2 0" >point.nec
  nec2c -i point.nec -o point.out
  printf "  %-10s %-22s %-22s\n" "$h m" "$(pair <<<"$ours")" \
    "$(nec_impedance point.out "1.4200E+01" | pair)"
done
