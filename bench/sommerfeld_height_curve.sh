#!/usr/bin/env bash
# The input impedance of a 7 MHz half-wave dipole (21.41 m, radius 1 mm) over average
# ground (0.005 S/m, 13) against height, 0.01 to 1 wavelength, as CSV for the README's
# plot: the accurate engine over the Sommerfeld ground and with the reflection-coefficient
# ground, nec2c with GN 2 (401 segments), and the classic model (dipole point).
#
#   bench/sommerfeld_height_curve.sh [BUILD_DIR] >curve.csv
#
# Needs nec2c (Debian package nec2c).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
point=$build/thinwire_point
dipole=$build/dipole
command -v nec2c >/dev/null || { echo "sommerfeld_height_curve: nec2c is not installed" >&2; exit 1; }
for p in "$point" "$dipole"; do
  [ -x "$p" ] || { echo "sommerfeld_height_curve: no executable $p" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lambda=42.827494
length=21.413747
echo "h_lambda,r_sommerfeld,x_sommerfeld,r_reflection,x_reflection,r_nec2c_gn2,x_nec2c_gn2,r_classic,x_classic"
for hw in 0.01 0.015 0.02 0.03 0.04 0.05 0.07 0.1 0.12 0.15 0.2 0.25 0.3 0.35 0.4 0.5 0.6 0.7 0.8 0.9 1; do
  h=$(awk -v h=$hw -v l=$lambda 'BEGIN {printf "%.6f", h * l}')
  read -r rs xs _ < <("$point" 7 $length 0.001 "$h" sommerfeld 0.005 13 2>/dev/null)
  read -r rr xr _ < <("$point" 7 $length 0.001 "$h" reflection 0.005 13 2>/dev/null)
  cat >"$work/d.nec" <<DECK
CM half wave, radius 1 mm, $h m over 0.005 S/m, eps 13
CE
GW 1 401 -10.706874 0 $h 10.706874 0 $h 0.001
GE 1
GN 2 0 0 0 13 0.005
EX 0 1 201 0 1 0
FR 0 1 0 0 7.0 0
XQ
EN
DECK
  nec2c -i "$work/d.nec" -o "$work/d.out"
  read -r rn xn < <(awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
    seen && $1 ~ /^[0-9]+$/ && NF >= 10 {printf "%.4f %.4f\n", $7, $8; exit}' "$work/d.out")
  read -r rc xc < <("$dipole" point --frequency 7 --length $length --radius 0.1 --height "$h" \
    --conductivity 0.005 --permittivity 13 --json |
    sed -E 's/.*"input": \{"r": ([^,]*), "x": ([^}]*)\}.*/\1 \2/')
  printf "%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n" $hw $rs $xs $rr $xr $rn $xn $rc $xc
done
