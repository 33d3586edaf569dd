#!/usr/bin/env bash
# The input resistance of a 7 MHz half wave (21.41 m, radius 1 mm) over average ground
# (0.005 S/m, 13) against height, 0.01 to 1 wavelength at 25 heights spaced evenly on a
# log scale, from four models, as CSV and as the README's figure:
#   - `dipole point` (accurate engine, Sommerfeld ground, its own converged segment count),
#   - `dipole point --ground-model reflection` (the reflection-coefficient ground, GN 0's),
#   - `dipole point --model classic`,
#   - nec2c with GN 2 at 801 segments (and 401, to show it converged).
#
#   bench/sommerfeld_height_curve.sh [BUILD_DIR] [OUT_DIR]
#
# Writes OUT_DIR (default docs)/height_resistance.csv and height_resistance.png, drawn by
# tools/xy_plot with the chart library. Prints the largest difference of each model from
# nec2c. Needs nec2c and jq (Debian packages nec2c, jq).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
out=$(realpath "${2:-$here/docs}")
dipole=$build/dipole
plot=$build/xy_plot
for p in nec2c jq; do
  command -v $p >/dev/null || { echo "sommerfeld_height_curve: $p is not installed" >&2; exit 1; }
done
for p in "$dipole" "$plot"; do
  [ -x "$p" ] || { echo "sommerfeld_height_curve: no executable $p" >&2; exit 1; }
done
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lambda=$(awk 'BEGIN {printf "%.9f", 299.792458 / 7}')
length=$(awk -v l="$lambda" 'BEGIN {printf "%.6f", l / 2}')

# R X from `dipole point` with options $2..; height $1.
ours() {
  local h=$1
  shift
  "$dipole" point --frequency 7 --length "$length" --radius 0.1 --height "$h" \
    --ground 0.005,13 --json "$@" 2>/dev/null | jq -r '"\(.input.r) \(.input.x) \(.segments // 0)"'
}

# R X from nec2c GN 2 with $1 segments at height $2.
nec() {
  awk -v n="$1" -v h="$2" -v l="$length" 'BEGIN {
    printf "CM half wave, radius 1 mm, %s m over 0.005 S/m, eps 13\nCE\n", h
    printf "GW 1 %d %.6f 0 %s %.6f 0 %s 0.001\nGE 1\nGN 2 0 0 0 13 0.005\n", n, -l / 2, h, l / 2, h
    printf "EX 0 1 %d 0 1 0\nFR 0 1 0 0 7.0 0\nXQ\nEN\n", (n + 1) / 2 }' >"$work/d.nec"
  nec2c -i "$work/d.nec" -o "$work/d.out"
  awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
    seen && $1 ~ /^[0-9]+$/ && NF >= 10 {printf "%.4f %.4f\n", $7, $8; exit}' "$work/d.out"
}

csv=$out/height_resistance.csv
{
  echo "h_lambda,height_m,r_sommerfeld,x_sommerfeld,segments_sommerfeld,r_reflection,x_reflection,r_classic,x_classic,r_nec2c_gn2,x_nec2c_gn2,r_nec2c_gn2_401,x_nec2c_gn2_401"
  for k in $(seq 0 24); do
    hw=$(awk -v k="$k" 'BEGIN {printf "%.4g", 10 ^ (-2 + k / 12)}')
    h=$(awk -v w="$hw" -v l="$lambda" 'BEGIN {printf "%.6f", w * l}')
    read -r rs xs ns <<<"$(ours "$h")"
    read -r rr xr _ <<<"$(ours "$h" --ground-model reflection)"
    read -r rc xc _ <<<"$(ours "$h" --model classic)"
    read -r rn xn <<<"$(nec 801 "$h")"
    read -r rm xm <<<"$(nec 401 "$h")"
    printf "%s,%s,%.3f,%.3f,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n" "$hw" "$h" "$rs" "$xs" "$ns" \
      "$rr" "$xr" "$rc" "$xc" "$rn" "$xn" "$rm" "$xm"
  done
} >"$csv"

"$plot" "$csv" "$out/height_resistance.png" \
  --title "Input resistance against height, 7 MHz half wave" \
  --x-title "Height (wavelengths)" --y-title "R (ohm)" --log-x \
  --caption "21.41 m, radius 1 mm, over 0.005 S/m and 13 (bench/sommerfeld_height_curve.sh)" \
  --series "r_nec2c_gn2=nec2c GN 2 (Sommerfeld), 801 segments:dots" \
  --series "r_sommerfeld=dipole point (Sommerfeld ground)" \
  --series "r_reflection=dipole point --ground-model reflection (as GN 0):dashed" \
  --series "r_classic=dipole point --model classic:dashed"

echo "wrote $csv and $out/height_resistance.png"
# The largest |R - R_nec| of each model, as ohms and as a share of R_nec, and the largest
# change of nec2c's R from 401 to 801 segments.
awk -F, 'NR > 1 {
    for (c = 0; c < 3; ++c) {
      r = $(3 + (c == 0 ? 0 : c == 1 ? 3 : 5)); d = r - $10; a = d < 0 ? -d : d
      if (a > worst[c]) { worst[c] = a; at[c] = $1; share[c] = 100 * d / $10 }
    }
    d = $12 - $10; d = d < 0 ? -d : d; if (d / $10 > conv) conv = d / $10
  }
  END {
    split("dipole (Sommerfeld),reflection ground,classic", name, ",")
    for (c = 0; c < 3; ++c)
      printf "%-20s largest |R - R_nec2c| %.2f ohm (%+.1f %%) at %s wavelength\n", name[c + 1], worst[c], share[c], at[c]
    printf "nec2c 401 to 801 segments: R moves by at most %.2f %%\n", 100 * conv
  }' "$csv"
