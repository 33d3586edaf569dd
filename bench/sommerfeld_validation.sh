#!/usr/bin/env bash
# The accurate engine's Sommerfeld ground against nec2c's (GN 2) for a horizontal centre-fed
# dipole: heights 0.01 to 1 wavelength over four grounds, 7 MHz, radius 1 mm, at lengths
# of 0.5, 0.3, 0.6 and 1.5 wavelengths. Prints a markdown table per length, and the largest
# difference against the target |Z - Z_nec| <= 2 % |Z_nec| + 1 ohm.
#
#   bench/sommerfeld_validation.sh [BUILD_DIR] [NEC_SEGMENTS] [LENGTHS]
#
# BUILD_DIR defaults to build (it needs tools' thinwire_point); NEC_SEGMENTS to 401, where
# nec2c's impedance moves by about 0.1 % from 201. The engine chooses its own count
# (doubling until converged) and prints it. Needs nec2c (Debian package nec2c).
# Not a full wave: there the feed is near antiresonance and its impedance depends on each
# program's delta-gap model (in free space nec2c itself moves by 3 % from 401 to 801
# segments), which says nothing about the ground.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
necSegments=${2:-401}
lengths=${3:-0.5 0.3 0.6 1.5}
point=$build/thinwire_point
command -v nec2c >/dev/null || { echo "sommerfeld_validation: nec2c is not installed" >&2; exit 1; }
[ -x "$point" ] || { echo "sommerfeld_validation: no executable $point" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

freqMHz=7.0
radius=0.001
lambda=$(awk -v f=$freqMHz 'BEGIN {printf "%.9f", 299.792458 / f}')

# $1 = length/lambda, $2 = height/lambda, $3 = sigma, $4 = eps_r
nec_impedance() {
  local deck=$work/d.nec out=$work/d.out
  awk -v L="$1" -v h="$2" -v s="$3" -v e="$4" -v n="$necSegments" -v lam="$lambda" \
      -v a="$radius" -v f="$freqMHz" 'BEGIN {
    x = L * lam / 2; z = h * lam
    printf "CM %s wave dipole, radius %s m, %s wavelength over %s S/m, eps %s\nCE\n", L, a, h, s, e
    printf "GW 1 %d %.6f 0 %.6f %.6f 0 %.6f %s\nGE 1\n", n, -x, z, x, z, a
    printf "GN 2 0 0 0 %s %s\nEX 0 1 %d 0 1 0\nFR 0 1 0 0 %s 0\nXQ\nEN\n", e, s, (n + 1) / 2, f
  }' >"$deck"
  nec2c -i "$deck" -o "$out"
  awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
       seen && $1 ~ /^[0-9]+$/ && NF >= 10 {printf "%.4f %.4f\n", $7, $8; exit}' "$out"
}

for L in $lengths; do
  echo
  echo "Length $L wavelengths:"
  echo
  echo "| ground (S/m, eps) | h/lambda | dipole R + jX (segments) | nec2c GN 2 R + jX | abs(dZ) ohm | target ohm | dZ/target |"
  echo "|---|---|---|---|---|---|---|"
  worst=0
  worstLine=""
  misses=0
  for ground in "0.001 5" "0.005 13" "0.03 20" "5 81"; do
    read -r sigma eps <<<"$ground"
    for h in 0.01 0.02 0.05 0.1 0.15 0.25 0.5 1; do
      lengthM=$(awk -v L=$L -v l=$lambda 'BEGIN {printf "%.6f", L * l}')
      heightM=$(awk -v h=$h -v l=$lambda 'BEGIN {printf "%.6f", h * l}')
      read -r r x n _ < <("$point" $freqMHz "$lengthM" $radius "$heightM" sommerfeld "$sigma" "$eps" 2>/dev/null)
      read -r rn xn < <(nec_impedance $L $h "$sigma" "$eps")
      line=$(awk -v r=$r -v x=$x -v rn=$rn -v xn=$xn -v n=$n -v g="$sigma, $eps" -v h=$h 'BEGIN {
        d = sqrt((r - rn) ^ 2 + (x - xn) ^ 2); t = 0.02 * sqrt(rn ^ 2 + xn ^ 2) + 1
        printf "| %s | %s | %.2f %+.2fj (%d) | %.2f %+.2fj | %.2f | %.2f | %.2f |", g, h, r, x, n, rn, xn, d, t, d / t
      }')
      echo "$line"
      ratio=$(awk -F'|' '{gsub(/ /, "", $8); print $8}' <<<"$line")
      if awk -v a="$ratio" 'BEGIN {exit !(a > 1)}'; then misses=$((misses + 1)); fi
      if awk -v a="$ratio" -v b="$worst" 'BEGIN {exit !(a > b)}'; then worst=$ratio; worstLine=$line; fi
    done
  done
  echo
  echo "Length $L: largest difference $worst of the target, at $worstLine"
  echo "Length $L: points outside the target: $misses of 32"
done
