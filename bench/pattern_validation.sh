#!/usr/bin/env bash
# The far field of `dipole pattern` against nec2c's RP card, as markdown tables.
#
#   bench/pattern_validation.sh [BUILD_DIR] >tables.md
#
# The wire: 10.1 m, radius 1 mm, horizontal, fed at the centre, 14.2 MHz (0.478
# wavelength), at 0.1, 0.25, 0.5, 1 and 2 wavelengths over 0.005 S/m / 13 and 0.03 S/m / 20,
# and lower, at 0.02 and 0.05, where the classic model's gain goes wrong.
# nec2c solves it in 51 segments (its source on the centre segment) and prints the power
# gain (relative to the input power) for theta 0 .. 90 in 1 deg steps broadside (phi = 90)
# and in the wire's plane (phi = 0), and round the azimuth at 30 deg elevation.
#
# NEC-2's ground cards: GN 2 solves the currents with the Sommerfeld ground, GN 0 with the
# reflection-coefficient approximation; in both the RP card's far field (normal mode, I1 = 0)
# is the space wave, the direct ray plus the image weighted by the Fresnel coefficients at
# each elevation. That is the far field `dipole pattern` prints for either --ground-model,
# so the pairs are: --ground-model sommerfeld with GN 2, --ground-model reflection with GN 0.
#
# Tables:
#  1. the product: `dipole pattern --json --step 1` (accurate, 52 segments: the engine needs
#     a node at the feed) against nec2c GN 2, and at the engine's own converged count;
#  2. `dipole pattern --ground-model reflection` against nec2c GN 0;
#  3. `dipole pattern --model classic` against nec2c GN 2;
#  4. the pattern library fed with nec2c's own currents (tools/pattern_of_currents: the
#     printed segment currents interpolated piecewise sinusoidally through the segment
#     centres, zero at the ends), which checks the far field apart from any current solver;
#  5. the power check in free space: `dipole pattern --ground free-space --wire perfect`.
# Targets broadside: peak within 0.3 dB, takeoff within 1 deg, the cut within 0.5 dB wherever
# nec2c's gain is above -20 dBi; free space: average gain 0 dB within 0.05 dB, a half wave's
# peak 2.15 dBi. nec2c prints the gain to 0.01 dB, which ties the samples of a broad lobe,
# so its takeoff is the vertex of a parabola through the largest printed field magnitude
# (five digits) and its two neighbours; ours is the one `dipole pattern` prints.
# Exit status 1 if a case of tables 1, 2, 4 or 5 misses a target. Needs nec2c and jq
# (Debian packages nec2c, jq).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
dipole=$build/dipole
tool=$build/pattern_of_currents
for p in nec2c jq; do
  command -v $p >/dev/null || { echo "pattern_validation: $p is not installed" >&2; exit 1; }
done
for p in "$dipole" "$tool"; do
  [ -x "$p" ] || { echo "pattern_validation: no executable $p" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mhz=14.2
length=10.1
segments=51
ours_segments=52
feed=$(((segments + 1) / 2))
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

# nec2c's rows "theta phi total_dbi |E|^2" from output $1.
nec_gains() {
  awk '/RADIATION PATTERNS/ { p = 1; next }
       p && NF == 12 && $1 ~ /^[0-9.]+$/ && $2 ~ /^[0-9.]+$/ { print $1, $2, $5, $9 * $9 + $11 * $11 }' "$1"
}

# R X at the feed from nec2c output $1.
nec_impedance() {
  awk -v f=$feed '$1 == "1" && $2 == f && NF == 11 {printf "%.2f %.2f", $7, $8; exit}' "$1"
}

# The broadside cut of nec2c rows $1 as "elevation gain |E|^2", elevation 0 .. 90 (the ring
# at 30 deg repeats its phi = 90 sample; kept once).
nec_broadside() {
  awk '$2 + 0 == 90 && !seen[$1 + 0]++ { print 90 - $1, $3, $4 }' "$1" | sort -n
}

# nec2c's peak gain and takeoff from its broadside cut $1: the largest printed gain, and
# the vertex of the parabola through the largest |E|^2 and its neighbours (at the zenith
# the cut is symmetric, so the peak is there).
nec_peak() {
  awk '{ e[NR] = $1; g[NR] = $2; f[NR] = $3 }
    END {
      k = 1; pg = g[1]
      for (i = 2; i <= NR; ++i) { if (f[i] > f[k]) k = i; if (g[i] > pg) pg = g[i] }
      t = e[k]
      if (k > 1 && k < NR) { d = f[k - 1] - 2 * f[k] + f[k + 1]; if (d < 0) t = e[k] + 0.5 * (f[k - 1] - f[k + 1]) / d }
      printf "%.2f %.1f\n", pg, t
    }' "$1"
}

# `dipole pattern` for height $1 with further options; writes JSON to ours.json.
ours_pattern() {
  local h=$1
  shift
  local where=(--height "$h")
  [ "$h" = free ] && where=()
  "$dipole" pattern --frequency $mhz --length $length --radius 0.1 "${where[@]}" --step 1 \
    --json "$@" >ours.json 2>ours.err
}

# The broadside cut of ours.json as "elevation gain", 0 .. 90.
ours_broadside() {
  jq -r '.elevation[] | select(.deg <= 90) | "\(.deg) \(.gain_dbi)"' ours.json
}

# The largest |ours - nec2c| over cuts $1 (nec2c: elevation gain ...) and $2 (ours:
# elevation gain) wherever nec2c's gain is above -20 dBi: "difference elevation".
cut_difference() {
  awk 'NR == FNR { nec[$1 + 0] = $2; next }
    ($1 + 0) in nec && nec[$1 + 0] > -20 { d = $2 - nec[$1 + 0]; if (d < 0) d = -d; if (d > w) { w = d; at = $1 } }
    END { printf "%.3f %d\n", w, at }' "$1" "$2"
}

# $1 - $2 with $3 decimals, never "-0".
difference() {
  awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN {t = sprintf("%.*f", n, a - b); if (t + 0 == 0) t = sprintf("%.*f", n, 0); print t}'
}
abs_max() { awk -v a="$1" -v b="$2" 'BEGIN {b = b < 0 ? -b : b; print (b > a ? b : a)}'; }
within() {  # dpeak dtakeoff cut
  awk -v d="$1" -v t="$2" -v w="$3" 'BEGIN {exit !((d < 0 ? -d : d) <= 0.3 && (t < 0 ? -t : t) <= 1 && w <= 0.5)}'
}

fail=0
product_rows=()
reflection_rows=()
classic_rows=()
library_rows=()
declare -A worst=()
note_worst() {  # table, dpeak, dtakeoff, cut
  worst[$1.peak]=$(abs_max "${worst[$1.peak]:-0}" "$2")
  worst[$1.takeoff]=$(abs_max "${worst[$1.takeoff]:-0}" "$3")
  worst[$1.cut]=$(abs_max "${worst[$1.cut]:-0}" "$4")
}

# The library fed with nec2c's currents from output $1 (ground words $2, height $3): writes
# "elevation gain" broadside to lib.txt and prints the largest differences in the wire's
# plane and round the ring at 30 deg, against nec2c rows $4.
library_case() {
  awk -v mhz=$mhz -v h="$3" -v ground="$2" -v l=$length -v n=$segments '
    /INPUT POWER *=/ { power = $4 }
    /CURRENTS AND LOCATION/ { currents = 1; next }
    currents && NF == 10 && $1 ~ /^[0-9]+$/ { re[$1] = $7; im[$1] = $8; if ($1 == n) currents = 0 }
    /RADIATION PATTERNS/ { patterns = 1; next }
    patterns && NF >= 8 && $1 ~ /^[0-9.]+$/ && $2 ~ /^[0-9.]+$/ { theta[++m] = $1; phi[m] = $2 }
    END {
      printf "%.6f %.6f %s %s sinusoidal\n%d\n", mhz * 1e6, h, ground, power, n + 2
      printf "%.9f 0 0\n", -l / 2
      for (i = 1; i <= n; ++i) printf "%.9f %s %s\n", -l / 2 + (i - 0.5) * l / n, re[i], im[i]
      printf "%.9f 0 0\n", l / 2
      printf "%d\n", m
      for (i = 1; i <= m; ++i) printf "%s %s\n", theta[i], phi[i]
    }' "$1" | "$tool" >lib_all.txt
  awk '$2 + 0 == 90 { print 90 - $1, $5 }' lib_all.txt | sort -n >lib.txt
  awk 'NR == FNR { if ($2 + 0 == 0) plane[$1 + 0] = $3; else if ($1 + 0 == 60) ring[$2 + 0] = $3; next }
    $2 + 0 == 0 && ($1 + 0) in plane && plane[$1 + 0] > -20 { d = $5 - plane[$1 + 0]; if (d < 0) d = -d; if (d > wp) wp = d }
    $1 + 0 == 60 && ($2 + 0) in ring && ring[$2 + 0] > -20 { d = $5 - ring[$2 + 0]; if (d < 0) d = -d; if (d > wr) wr = d }
    END { printf "%.3f %.3f\n", wp, wr }' "$4" lib_all.txt
}

# label, height in wavelengths, GE flag, GN 2 (or GN 1) card, library ground words,
# dipole --ground value, GN 0 card (empty: no reflection row).
run_case() {
  local label=$1 hw=$2 ge=$3 gn=$4 words=$5 ground=$6 gn0=${7:-}
  local h
  h=$(awk -v w="$hw" -v l="$wavelength" 'BEGIN {printf "%.6f", w * l}')
  nec_deck "$h" "$ge" "$gn" >g2.nec
  nec2c -i g2.nec -o g2.out >/dev/null
  nec_gains g2.out >g2.txt
  nec_broadside g2.txt >g2cut.txt
  local np nt nz
  read -r np nt <<<"$(nec_peak g2cut.txt)"
  nz=$(nec_impedance g2.out)

  # 1. the product, 52 segments and its own count.
  ours_pattern "$h" --ground "$ground" --segments $ours_segments
  ours_broadside >ours.txt
  local op ot oz cut at dp dt
  read -r op ot oz <<<"$(jq -r '"\(.max_gain_dbi) \(.takeoff_deg) \(.input.r)"' ours.json)"
  read -r cut at <<<"$(cut_difference g2cut.txt ours.txt)"
  dp=$(difference "$op" "$np" 3)
  dt=$(difference "$ot" "$nt" 1)
  ours_pattern "$h" --ground "$ground"
  ours_broadside >own.txt
  local own_n own_dp own_cut
  own_n=$(awk '/^model/ {print $3}' < <("$dipole" pattern --frequency $mhz --length $length \
    --radius 0.1 --height "$h" --ground "$ground" 2>/dev/null))
  own_dp=$(difference "$(jq -r .max_gain_dbi ours.json)" "$np" 3)
  own_cut=$(cut_difference g2cut.txt own.txt | awk '{print $1}')
  product_rows+=("$(printf '| %s | %s | %.2f | %.3f | %s | %.1f / %.1f | %s | %s | %s deg | %s / %.2f | %s | %s | %s |' \
    "$label" "$hw" "$np" "$op" "$dp" "$nt" "$ot" "$dt" "$cut" "$at" "${nz%% *}" "$oz" \
    "$own_n" "$own_dp" "$own_cut")")
  within "$dp" "$dt" "$cut" || fail=1
  within "$own_dp" 0 "$own_cut" || fail=1
  note_worst product "$dp" "$dt" "$cut"
  note_worst own "$own_dp" 0 "$own_cut"

  # 4. the library fed with nec2c's currents.
  local plane ring lp lt lcut ldp ldt
  read -r plane ring <<<"$(library_case g2.out "$words" "$h" g2.txt)"
  read -r lp lt <<<"$(awk '{ if (NR == 1 || $2 > p) { p = $2; t = $1 } } END { print p, t }' lib.txt)"
  lcut=$(cut_difference g2cut.txt lib.txt | awk '{print $1}')
  ldp=$(difference "$lp" "$np" 3)
  library_rows+=("$(printf '| %s | %s | %.2f | %.3f | %s | %s | %s | %s |' \
    "$label" "$hw" "$np" "$lp" "$ldp" "$lcut" "$plane" "$ring")")
  within "$ldp" 0 "$lcut" || fail=1
  note_worst library "$ldp" 0 "$lcut"

  [ "$ge" = 1 ] && [ -n "$gn0" ] || return 0

  # 3. the classic model against GN 2.
  ours_pattern "$h" --ground "$ground" --model classic
  ours_broadside >classic.txt
  local cp ct cz ccut
  read -r cp ct cz <<<"$(jq -r '"\(.max_gain_dbi) \(.takeoff_deg) \(.input.r)"' ours.json)"
  ccut=$(cut_difference g2cut.txt classic.txt | awk '{print $1}')
  classic_rows+=("$(awk -v l="$label" -v hw="$hw" -v np="$np" -v cp="$cp" -v nt="$nt" -v ct="$ct" \
    -v nr="${nz%% *}" -v cr="$cz" -v cut="$ccut" 'BEGIN {
      printf "| %s | %s | %.2f | %.2f | %+.2f | %.1f / %.1f | %s | %.1f / %.1f | %+.0f %% |",
        l, hw, np, cp, cp - np, nt, ct, cut, nr, cr, 100 * (cr - nr) / nr }')")

  # 2. the reflection-coefficient ground against GN 0.
  nec_deck "$h" 1 "$gn0" >g0.nec
  nec2c -i g0.nec -o g0.out >/dev/null
  nec_gains g0.out | nec_broadside /dev/stdin >g0cut.txt
  local rp rt
  read -r rp rt <<<"$(nec_peak g0cut.txt)"
  # Low down the approximation's input resistance falls to 0 and below (in nec2c's GN 0 as
  # in ours), and `dipole pattern` refuses a point that delivers no power.
  if ! ours_pattern "$h" --ground "$ground" --segments $ours_segments --ground-model reflection; then
    local qr
    qr=$("$dipole" point --frequency $mhz --length $length --radius 0.1 --height "$h" \
      --ground "$ground" --segments $ours_segments --ground-model reflection --json 2>/dev/null |
      jq -r '.input.r')
    reflection_rows+=("$(printf '| %s | %s | refused: R_in %.2f ohm (nec2c GN 0: %s ohm) | | | | | | |' \
      "$label" "$hw" "$qr" "$(nec_impedance g0.out | cut -d' ' -f1)")")
    return 0
  fi
  ours_broadside >refl.txt
  local qp qt rcut rat rdp rdt
  read -r qp qt <<<"$(jq -r '"\(.max_gain_dbi) \(.takeoff_deg)"' ours.json)"
  read -r rcut rat <<<"$(cut_difference g0cut.txt refl.txt)"
  rdp=$(difference "$qp" "$rp" 3)
  rdt=$(difference "$qt" "$rt" 1)
  reflection_rows+=("$(printf '| %s | %s | %.2f | %.3f | %s | %.1f / %.1f | %s | %s | %s deg |' \
    "$label" "$hw" "$rp" "$qp" "$rdp" "$rt" "$qt" "$rdt" "$rcut" "$rat")")
  within "$rdp" "$rdt" "$rcut" || fail=1
  note_worst reflection "$rdp" "$rdt" "$rcut"
}

run_case "perfect" 0.5 1 "GN 1" "perfect 0 1" perfect
for g in "0.005 13" "0.03 20"; do
  read -r sigma eps <<<"$g"
  for hw in 0.02 0.05 0.1 0.25 0.5 1 2; do
    run_case "${sigma}/${eps}" "$hw" 1 "GN 2 0 0 0 $eps $sigma" "half-space $sigma $eps" \
      "$sigma,$eps" "GN 0 0 0 0 $eps $sigma"
  done
done

echo "### 1. \`dipole pattern\` (accurate, Sommerfeld ground) against nec2c GN 2"
echo
echo "10.1 m, radius 1 mm, 14.2 MHz; nec2c 51 segments, dipole 52 (--segments 52), broadside"
echo "cut 0 .. 90 deg elevation in 1 deg steps; gain in dBi of the input power. cut = the largest"
echo "difference over the cut wherever nec2c's gain is above -20 dBi. Last columns: dipole at its"
echo "own converged segment count (no --segments), its peak and cut against the same nec2c run."
echo
echo "| ground | h/lambda | nec2c peak dBi | dipole | d peak dB | takeoff nec2c / dipole deg | d takeoff | cut dB | at | R_in nec2c / dipole ohm | own segments | d peak | cut |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${product_rows[@]}"
echo
echo "Largest differences: peak ${worst[product.peak]} dB, takeoff ${worst[product.takeoff]} deg," \
  "cut ${worst[product.cut]} dB; at the engine's own segment count: peak ${worst[own.peak]} dB," \
  "cut ${worst[own.cut]} dB."
echo
echo "### 2. \`dipole pattern --ground-model reflection\` against nec2c GN 0"
echo
echo "| ground | h/lambda | nec2c peak dBi | dipole | d peak dB | takeoff nec2c / dipole deg | d takeoff | cut dB | at |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${reflection_rows[@]}"
echo
echo "Largest differences: peak ${worst[reflection.peak]} dB, takeoff ${worst[reflection.takeoff]} deg," \
  "cut ${worst[reflection.cut]} dB."
echo
echo "### 3. \`dipole pattern --model classic\` against nec2c GN 2"
echo
echo "The classic model radiates its free-space current over the ground and divides by its own"
echo "input resistance, so its gain is off by about the ratio of the resistances."
echo
echo "| ground | h/lambda | nec2c peak dBi | classic | d peak dB | takeoff nec2c / classic deg | cut dB | R_in nec2c / classic ohm | d R_in |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${classic_rows[@]}"
echo
echo "### 4. The pattern library fed with nec2c's own currents (GN 2)"
echo
echo "plane = the largest difference in the wire's plane (phi = 0, vertical polarisation),"
echo "ring = round the azimuth at 30 deg elevation (phi 0 .. 90 in 5 deg steps), both where"
echo "nec2c's gain is above -20 dBi."
echo
echo "| ground | h/lambda | nec2c peak dBi | library | d peak dB | cut dB | plane dB | ring dB |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${library_rows[@]}"
echo
echo "Largest differences: peak ${worst[library.peak]} dB, cut ${worst[library.cut]} dB."
echo
echo "### 5. Power check in free space (\`dipole pattern --ground free-space --wire perfect\`)"
echo
echo "14.2 MHz; nec2c's peak (GE 0, 200 segments a wavelength, at least 81; 1 deg steps)"
echo "beside. The average gain is the radiated power over the input power. A half wave's 2.15 dBi is the"
echo "gain of a sinusoidal current (the classic model's row); the moment method's current on a"
echo "wire of finite radius gives a little more, as nec2c's does, and tends to 2.15 as the"
echo "radius shrinks."
echo
echo "| length | radius | model | dipole peak dBi | nec2c peak dBi | dipole average gain dB |"
echo "|---|---|---|---|---|---|"
free_row() {  # length in wavelengths, radius in mm, model
  local lw=$1 mm=$2 model=$3 len fp fa nfp n
  len=$(awk -v x="$lw" -v w="$wavelength" 'BEGIN {printf "%.6f", x * w}')
  local extra=(--wire perfect)
  [ "$model" = classic ] && extra=(--model classic)
  "$dipole" pattern --frequency $mhz --length "$len" --radius "$(awk -v r="$mm" 'BEGIN {print r / 10}')" \
    --ground free-space "${extra[@]}" --step 1 --json >ours.json 2>ours.err
  read -r fp fa <<<"$(jq -r '"\(.max_gain_dbi) \(.average_gain_db)"' ours.json)"
  n=$(awk -v x="$lw" 'BEGIN {n = int(100 * x) * 2 + 1; print (n < 81 ? 81 : n)}')
  awk -v l="$len" -v n="$n" -v f=$mhz -v a="$mm" 'BEGIN {
    printf "CM free space\nCE\nGW 1 %d %.6f 0 10 %.6f 0 10 %g\nGE 0\n", n, -l / 2, l / 2, a / 1000
    printf "EX 0 1 %d 0 1 0\nFR 0 1 0 0 %s 0\nRP 0 91 1 1000 0 90 1 0\nEN\n", (n + 1) / 2, f }' >free.nec
  nec2c -i free.nec -o free.out >/dev/null
  nfp=$(nec_gains free.out | awk 'NR == 1 || $3 > p { p = $3 } END { printf "%.2f", p }')
  printf '| %s wavelength (%s m) | %s mm | %s | %.3f | %s | %.2e |\n' "$lw" "$len" "$mm" "$model" \
    "$fp" "$nfp" "$fa"
  awk -v a="$fa" 'BEGIN {exit !(a <= 0.05 && a >= -0.05)}' || fail=1
  # nec2c prints its gain to 0.01 dB; the sinusoidal current's half wave is 2.1506 dBi.
  if [ "$model" = accurate ]; then
    awk -v a="$fp" -v b="$nfp" 'BEGIN {d = a - b; exit !(d <= 0.01 && d >= -0.01)}' || fail=1
  elif [ "$lw" = 0.5 ]; then
    awk -v a="$fp" 'BEGIN {d = a - 2.1506; exit !(d <= 0.005 && d >= -0.005)}' || fail=1
  fi
}
for lw in 0.1 0.5 1 1.5; do free_row $lw 1 accurate; done
free_row 0.5 0.01 accurate
free_row 0.5 1 classic
echo
if [ "$fail" -ne 0 ]; then
  echo "A case misses its target."
  echo "pattern_validation: a case misses its target" >&2
  exit 1
fi
echo "Every case of tables 1, 2, 4 and 5 is within its target."
