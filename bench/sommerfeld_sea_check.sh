#!/usr/bin/env bash
# A third opinion on dipoles close to sea water, where the accurate engine's
# Sommerfeld ground and nec2c's GN 2 part: the Leontovich perturbation of the perfect
# ground (tools/leontovich_check), which uses no Sommerfeld integral. 7 MHz, radius 1 mm;
# a half wave at 768 segments for the engine and the perturbation (1.5 wavelengths at 2304),
# 401 for nec2c. Heights 0.01, 0.02 and 0.05 wavelength over sea water (5 S/m, eps
# 81), 50 and 500 S/m at 0.01, and 0.25 and 0.5 wavelength over sea water, where both codes
# agree and the perturbation must too; then 1.5 wavelengths at 0.01 to 0.15 over sea water. Prints two markdown tables: the impedances, with the perturbation's own estimate
# of its next order in the surface impedance (tools/leontovich.h, left out of the
# prediction); then each code's perfect ground and change from it, and the integration's
# largest change when its region is doubled, its plane grid halved or its wire rule raised
# by two points.
#
#   bench/sommerfeld_sea_check.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build (it needs thinwire_point and leontovich_check). Needs nec2c
# (Debian package nec2c). About a minute on 7 cores (the perturbations run side by side).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
point=$build/thinwire_point
check=$build/leontovich_check
command -v nec2c >/dev/null || { echo "sommerfeld_sea_check: nec2c is not installed" >&2; exit 1; }
for tool in "$point" "$check"; do
  [ -x "$tool" ] || { echo "sommerfeld_sea_check: no executable $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

freqMHz=7.0
radius=0.001
lambda=$(awk -v f=$freqMHz 'BEGIN {printf "%.9f", 299.792458 / f}')
# length/lambda:height/lambda:sigma:eps_r
cases="0.5:0.01:5:81 0.5:0.02:5:81 0.5:0.05:5:81 0.5:0.01:50:81 0.5:0.01:500:81 0.5:0.25:5:81
  0.5:0.5:5:81 1.5:0.01:5:81 1.5:0.05:5:81 1.5:0.1:5:81 1.5:0.15:5:81"
lengthOf() { awk -v L="$1" -v l=$lambda 'BEGIN {printf "%.6f", L * l}'; }
segmentsOf() { awk -v L="$1" 'BEGIN {print 768 * L / 0.5}'; }
necSegmentsOf() { echo 401; }

# $1 = length/lambda, $2 = height/lambda, $3 = GN card's type (1 perfect, 2 Sommerfeld),
# $4 = sigma, $5 = eps_r
nec_impedance() {
  local deck=$work/d.nec out=$work/d.out
  awk -v L="$1" -v h="$2" -v gn="$3" -v s="$4" -v e="$5" -v n="$(necSegmentsOf "$1")" \
      -v lam="$lambda" -v a="$radius" -v f="$freqMHz" 'BEGIN {
    x = L * lam / 2; z = h * lam
    printf "CM %s wavelength dipole, radius %s m, %s wavelength over GN %s\nCE\n", L, a, h, gn
    printf "GW 1 %d %.6f 0 %.6f %.6f 0 %.6f %s\nGE 1\n", n, -x, z, x, z, a
    if (gn == 1) printf "GN 1\n"; else printf "GN 2 0 0 0 %s %s\n", e, s
    printf "EX 0 1 %d 0 1 0\nFR 0 1 0 0 %s 0\nXQ\nEN\n", (n + 1) / 2, f
  }' >"$deck"
  nec2c -i "$deck" -o "$out"
  awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
       seen && $1 ~ /^[0-9]+$/ && NF >= 10 {printf "%.4f %.4f\n", $7, $8; exit}' "$out"
}

heightOf() { awk -v h="$1" -v l=$lambda 'BEGIN {printf "%.6f", h * l}'; }

# The perturbations first, side by side: they take most of the time.
i=0
for c in $cases; do
  IFS=: read -r L h sigma eps <<<"$c"
  "$check" $freqMHz "$(lengthOf "$L")" $radius "$(heightOf "$h")" "$sigma" "$eps" \
    --segments "$(segmentsOf "$L")" --convergence >"$work/l$i" 2>&1 &
  i=$((i + 1))
done
wait

rows=""
i=0
for c in $cases; do
  IFS=: read -r L h sigma eps <<<"$c"
  heightM=$(heightOf "$h") lengthM=$(lengthOf "$L") segments=$(segmentsOf "$L")
  read -r r x _ < <("$point" $freqMHz "$lengthM" $radius "$heightM" sommerfeld "$sigma" "$eps" \
    --segments $segments 2>/dev/null)
  read -r rp xp _ < <("$point" $freqMHz "$lengthM" $radius "$heightM" perfect \
    --segments $segments 2>/dev/null)
  read -r rn xn < <(nec_impedance "$L" "$h" 2 "$sigma" "$eps")
  read -r rn1 xn1 < <(nec_impedance "$L" "$h" 1 "$sigma" "$eps")
  read -r rl xl dr dx _ _ _ _ r2 x2 < <(head -n 1 "$work/l$i")
  change=$(awk '$1 == "check" && $5 + 0 > m {m = $5 + 0} END {printf "%.1e", m}' "$work/l$i")
  rows+="$L $h $sigma,$eps $r $x $rn $xn $rl $xl $dr $dx $r2 $x2 $rp $xp $rn1 $xn1 $change"$'\n'
  i=$((i + 1))
done

echo "| L/lambda | h/lambda | ground (S/m, eps) | ours R + jX | nec2c GN 2 R + jX | Leontovich R + jX | abs(ours - L) | abs(nec2c - L) | L's next order (not in L) | abs(ours - L - next) |"
echo "|---|---|---|---|---|---|---|---|---|---|"
awk 'NF {
  L = $1; $1 = ""; $0 = $0
  printf "| %s | %s | %s | %.3f %+.3fj | %.3f %+.3fj | %.3f %+.3fj | %.3f | %.3f | %.3f %+.3fj | %.3f |\n",
    L, $1, $2, $3, $4, $5, $6, $7, $8, sqrt(($3 - $7) ^ 2 + ($4 - $8) ^ 2),
    sqrt(($5 - $7) ^ 2 + ($6 - $8) ^ 2), $11, $12,
    sqrt(($3 - $7 - $11) ^ 2 + ($4 - $8 - $12) ^ 2)
}' <<<"$rows"
echo
echo "Each code's change from its own perfect ground (nec2c: GN 2 - GN 1), and the integration's"
echo "largest change (region doubled, plane grid halved, wire rule +2 points):"
echo
echo "| L/lambda | h/lambda | ground (S/m, eps) | ours perfect | nec2c GN 1 | ours dZ | nec2c dZ | Leontovich dZ | integration change, ohm |"
echo "|---|---|---|---|---|---|---|---|---|"
awk 'NF {
  L = $1; $1 = ""; $0 = $0
  printf "| %s | %s | %s | %.4f %+.4fj | %.4f %+.4fj | %.3f %+.3fj | %.3f %+.3fj | %.3f %+.3fj | %s |\n",
    L, $1, $2, $13, $14, $15, $16, $3 - $13, $4 - $14, $5 - $15, $6 - $16, $9, $10, $17
}' <<<"$rows"
