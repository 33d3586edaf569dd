#!/usr/bin/env bash
# The pattern library against nec2c, fed with nec2c's own currents, so the far field is
# checked apart from our current solver.
#
#   bench/pattern_validation.sh [BUILD_DIR]
#
# For each ground (0.005 S/m eps 13, 0.03 S/m eps 20; Sommerfeld currents, GN 2, whose RP
# far field is the space wave with Fresnel coefficients) and each height (0.1, 0.25, 0.5, 1,
# 2 wavelengths), nec2c solves a 10.1 m wire of 1 mm radius in 51 segments at 14.2 MHz, fed
# at the centre, and prints its power gain (relative to the input power) broadside
# (phi = 90) and in the plane of the wire (phi = 0) for theta 0 .. 90 in 1 deg steps, and
# round the azimuth at 30 deg elevation (theta 60, phi 0 .. 90 in 5 deg steps). The
# segment currents nec2c prints (CURRENTS AND LOCATION) are interpolated through the
# segment centres, with zero at the wire's ends, piecewise sinusoidally (and linearly for
# the second column), and tools/pattern_of_currents computes the gain at the same angles.
# A free-space and a perfect-ground row check the bookkeeping.
#
# Targets broadside: peak within 0.3 dB, takeoff within 1 deg, the whole cut within 0.5 dB
# wherever nec2c's gain is above -20 dBi. Needs nec2c (Debian package nec2c).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
tool=$build/pattern_of_currents
command -v nec2c >/dev/null || { echo "pattern_validation: nec2c is not installed" >&2; exit 1; }
[ -x "$tool" ] || { echo "pattern_validation: no executable $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mhz=14.2
length=10.1
segments=51
feed=$(( (segments + 1) / 2 ))
wavelength=$(awk -v f=$mhz 'BEGIN {printf "%.6f", 299.792458 / f}')

# $1 = height (m), $2 = GE flag, $3 = GN card or empty.
nec_deck() {
  cat <<EOF
CM pattern check: ${length} m wire, 1 mm radius, $1 m high
CE
GW 1 $segments $(awk -v l=$length -v h=$1 'BEGIN {printf "%.6f 0 %.6f %.6f 0 %.6f", -l/2, h, l/2, h}') 0.001
GE $2
$3
EX 0 1 $feed 0 1 0
FR 0 1 0 0 $mhz 0
RP 0 91 1 1000 0 90 1 0
RP 0 91 1 1000 0 0 1 0
RP 0 1 19 1000 60 0 0 5
EN
EOF
}

# Our input from nec2c's output $1: ground words $2, interpolation $3, height $4.
tool_input() {
  awk -v mhz=$mhz -v h="$4" -v ground="$2" -v interp="$3" -v l=$length -v n=$segments '
    /INPUT POWER *=/ { power = $4 }
    /CURRENTS AND LOCATION/ { currents = 1; next }
    currents && NF == 10 && $1 ~ /^[0-9]+$/ { re[$1] = $7; im[$1] = $8; if ($1 == n) currents = 0 }
    /RADIATION PATTERNS/ { patterns = 1; next }
    patterns && NF >= 8 && $1 ~ /^[0-9.]+$/ && $2 ~ /^[0-9.]+$/ { theta[++m] = $1; phi[m] = $2 }
    END {
      printf "%.6f %.6f %s %s %s\n%d\n", mhz * 1e6, h, ground, power, interp, n + 2
      printf "%.9f 0 0\n", -l / 2
      for (i = 1; i <= n; ++i) printf "%.9f %s %s\n", -l / 2 + (i - 0.5) * l / n, re[i], im[i]
      printf "%.9f 0 0\n", l / 2
      printf "%d\n", m
      for (i = 1; i <= m; ++i) printf "%s %s\n", theta[i], phi[i]
    }' "$1"
}

# nec2c's rows "theta phi total |E|^2" from output $1. The gain is printed to 0.01 dB, which
# ties the samples of a broad lobe; its takeoff is taken from the field magnitudes, printed
# to five digits.
nec_gains() {
  awk '/RADIATION PATTERNS/ { p = 1; next }
       p && NF == 12 && $1 ~ /^[0-9.]+$/ && $2 ~ /^[0-9.]+$/ { print $1, $2, $5, $9 * $9 + $11 * $11 }' "$1"
}

# Compare nec2c rows $1 with ours $2 (theta phi vert hor total) for the cut at phi = $3:
# prints nec_peak our_peak nec_takeoff our_takeoff max_abs_diff_above_-20 worst_theta.
compare_cut() {
  awk -v cut="$3" 'NR == FNR { if ($2 + 0 == cut) { nec[$1 + 0] = $3; field[$1 + 0] = $4 }; next }
    $2 + 0 == cut { ours[$1 + 0] = $5 }
    END {
      nf = -1; op = -1e9; worst = 0; wt = -1
      for (t in nec) {
        if (field[t] > nf) { nf = field[t]; np = nec[t]; nt = t + 0 }
        if (ours[t] > op) { op = ours[t]; ot = t + 0 }
        if (nec[t] > -20) { d = ours[t] - nec[t]; if (d < 0) d = -d; if (d > worst) { worst = d; wt = t + 0 } }
      }
      printf "%.2f %.3f %d %d %.3f %d\n", np, op, 90 - nt, 90 - ot, worst, 90 - wt
    }' "$1" "$2"
}

# The largest difference over the ring at theta = $3 (both polarisations mixed) where
# nec2c's gain is above -20 dBi.
compare_ring() {
  awk -v ring="$3" 'NR == FNR { if ($1 + 0 == ring) nec[$2 + 0] = $3; next }
    $1 + 0 == ring { ours[$2 + 0] = $5 }
    END {
      worst = 0
      for (p in nec) if (nec[p] > -20) { d = ours[p] - nec[p]; if (d < 0) d = -d; if (d > worst) worst = d }
      printf "%.3f\n", worst
    }' "$1" "$2"
}

printf '%-18s %6s | %8s %8s %6s | %4s %4s %3s | %7s %5s | %7s | %7s | %7s\n' \
  ground h/lambda nec_peak our_peak dpeak nec_to our_to dto max_diff at_el linear end_on ring30
printf '%s\n' "---------------------------------------------------------------------------------------------------"

fail=0
worst_peak=0
worst_takeoff=0
worst_cut=0
run_case() {  # label, height in wavelengths, GE flag, GN card, tool ground words
  local label=$1 hw=$2 ge=$3 gn=$4 words=$5
  local h
  h=$(awk -v w="$hw" -v l="$wavelength" 'BEGIN {printf "%.6f", w * l}')
  nec_deck "$h" "$ge" "$gn" >deck.nec
  nec2c -i deck.nec -o deck.out >/dev/null
  nec_gains deck.out >nec.txt
  local sin lin
  sin=$(tool_input deck.out "$words" sinusoidal "$h" | "$tool")
  lin=$(tool_input deck.out "$words" linear "$h" | "$tool")
  echo "$sin" >ours_sin.txt
  echo "$lin" >ours_lin.txt
  read -r np op nt ot worst at <<<"$(compare_cut nec.txt ours_sin.txt 90)"
  local lworst end_worst
  lworst=$(compare_cut nec.txt ours_lin.txt 90 | awk '{print $5}')
  end_worst=$(compare_cut nec.txt ours_sin.txt 0 | awk '{print $5}')
  local ring_worst
  ring_worst=$(compare_ring nec.txt ours_sin.txt 60)
  local dpeak dto
  dpeak=$(awk -v a="$op" -v b="$np" 'BEGIN {printf "%.3f", a - b}')
  dto=$((ot - nt))
  # Free space: every elevation broadside has the same gain, there is no takeoff angle.
  if [ "$ge" = 0 ]; then nt=-; ot=-; dto=0; fi
  printf '%-18s %6s | %8s %8s %6s | %4s %4s %3s | %7s %5s | %7s | %7s | %7s\n' \
    "$label" "$hw" "$np" "$op" "$dpeak" "$nt" "$ot" "$dto" "$worst" "$at" "$lworst" "$end_worst" \
    "$ring_worst"
  if awk -v d="$dpeak" -v t="$dto" -v w="$worst" \
    'BEGIN {exit !((d < 0 ? -d : d) <= 0.3 && (t < 0 ? -t : t) <= 1 && w <= 0.5)}'; then :; else fail=1; fi
  worst_peak=$(awk -v a="$worst_peak" -v d="$dpeak" 'BEGIN {d = d < 0 ? -d : d; print (d > a ? d : a)}')
  worst_takeoff=$(awk -v a="$worst_takeoff" -v d="$dto" 'BEGIN {d = d < 0 ? -d : d; print (d > a ? d : a)}')
  worst_cut=$(awk -v a="$worst_cut" -v d="$worst" 'BEGIN {print (d > a ? d : a)}')
}

# The same wire solved by our own engine (thinwire, its automatic segment count, with its
# reflection-coefficient and its Sommerfeld ground) and radiated by the pattern library,
# against nec2c run with the same ground model (GN 0, GN 2), and against nec2c's Sommerfeld
# run above.
thinwire_tool=$build/thinwire_pattern
tw_rows=()
tw_fail=0
tw_case() {  # label, height in wavelengths, GE flag, matching GN card, thinwire ground words
  local label=$1 hw=$2 ge=$3 gn=$4 words=$5
  [ -x "$thinwire_tool" ] || return 0
  local h
  h=$(awk -v w="$hw" -v l="$wavelength" 'BEGIN {printf "%.6f", w * l}')
  nec_deck "$h" "$ge" "$gn" >match.nec
  nec2c -i match.nec -o match.out >/dev/null
  nec_gains match.out >nec_match.txt
  local info
  # shellcheck disable=SC2086
  awk '{print $1, $2}' nec_match.txt | "$thinwire_tool" $mhz $length 0.001 "$h" $words \
    >tw.txt 2>tw.err
  info=$(awk '/^segments/ {printf "%d %.1f %.1f", $2, $4, $5}' tw.err)
  read -r tnp top tnt tot tworst tat <<<"$(compare_cut nec_match.txt tw.txt 90)"
  local vs_sommerfeld nec_z tdpeak tdto
  vs_sommerfeld=$(compare_cut nec.txt tw.txt 90 | awk '{print $5}')
  nec_z=$(awk -v f=$feed '$1 == "1" && $2 == f && NF == 11 {printf "%.1f %.1f", $7, $8; exit}' match.out)
  tdpeak=$(awk -v a="$top" -v b="$tnp" 'BEGIN {printf "%.3f", a - b}')
  tdto=$((tot - tnt))
  if [ "$ge" = 0 ]; then tnt=-; tot=-; tdto=0; fi
  tw_rows+=("$(printf '%-18s %6s | %8s %8s %6s | %4s %4s %3s | %7s %5s | %8s | %s | %s' \
    "$label" "$hw" "$tnp" "$top" "$tdpeak" "$tnt" "$tot" "$tdto" "$tworst" "$tat" \
    "$vs_sommerfeld" "$nec_z" "$info")")
  if awk -v d="$tdpeak" -v t="$tdto" -v w="$tworst" \
    'BEGIN {exit !((d < 0 ? -d : d) <= 0.3 && (t < 0 ? -t : t) <= 1 && w <= 0.5)}'; then :; else tw_fail=1; fi
}

run_case "free space" 0.5 0 "" "free 0 1"
tw_case "free space" 0.5 0 "" "free"
run_case "perfect" 0.5 1 "GN 1" "perfect 0 1"
tw_case "perfect" 0.5 1 "GN 1" "perfect"
for g in "0.005 13" "0.03 20"; do
  read -r sigma eps <<<"$g"
  for hw in 0.1 0.25 0.5 1 2; do
    run_case "${sigma}/${eps}" "$hw" 1 "GN 2 0 0 0 $eps $sigma" "half-space $sigma $eps"
    tw_case "${sigma}/${eps} GN0" "$hw" 1 "GN 0 0 0 0 $eps $sigma" "reflection $sigma $eps"
    tw_case "${sigma}/${eps} GN2" "$hw" 1 "GN 2 0 0 0 $eps $sigma" "sommerfeld $sigma $eps"
  done
done
echo
echo "largest differences broadside (sinusoidal): peak ${worst_peak} dB, takeoff ${worst_takeoff} deg, cut ${worst_cut} dB"
echo "(columns: dB and deg of elevation; max_diff over the broadside cut where nec2c > -20 dBi, at_el its elevation;"
echo " linear = the same with linear interpolation; end_on = the same for the cut in the wire's plane, phi = 0;"
echo " ring30 = the same round the azimuth at 30 deg elevation, phi 0 .. 90 in 5 deg steps)"
if [ ${#tw_rows[@]} -gt 0 ]; then
  echo
  echo "Our engine's currents (thinwire) radiated by the library, against nec2c with the same ground model"
  echo "(GN0 rows: reflection coefficients in both; GN2 rows: Sommerfeld in both; vs_GN2 = max_diff"
  echo " against nec2c's Sommerfeld run):"
  printf '%-18s %6s | %8s %8s %6s | %4s %4s %3s | %7s %5s | %8s | %s | %s\n' \
    ground h/lambda nec_peak tw_peak dpeak nec_to tw_to dto max_diff at_el vs_GN2 "nec_R nec_X" \
    "tw_segments tw_R tw_X"
  printf '%s\n' "------------------------------------------------------------------------------------------------------------------"
  printf '%s\n' "${tw_rows[@]}"
  if [ "$tw_fail" -ne 0 ]; then
    echo "thinwire chain: a case misses the targets"
  else
    echo "thinwire chain: all cases within the targets"
  fi
fi
if [ "$fail" -ne 0 ]; then
  echo "pattern_validation: a case misses the targets" >&2
  exit 1
fi
echo "far field fed with nec2c's currents: all cases within the targets"
