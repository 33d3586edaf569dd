#!/usr/bin/env bash
# The accurate engine (thinwire/) against nec2c: input impedances in free space and over
# NEC-2's reflection-coefficient ground (GN 0), as a markdown table, then a 101-point
# frequency sweep timed against nec2c's 101 frequencies with the same segments and ground.
#
#   bench/thinwire_validation.sh [BUILD_DIR] [REPETITIONS]
#
# BUILD_DIR defaults to build (it needs thinwire_point and bench/thinwire_bench),
# REPETITIONS to 11. Needs nec2c (Debian package nec2c) and bash 5 (EPOCHREALTIME).
#
# Each side is run to its own convergence: thinwire chooses its segment count (doubling
# until the impedance moves by less than 0.05 % + 0.05 ohm); nec2c's count is doubled from
# 10 a wavelength (odd, fed at the centre segment) until the same criterion holds, or the
# next count would exceed 801 or make the segments shorter than 8 radii, below which its
# thin-wire kernel is not accurate (NEC-2 user's guide, Part III). The last change of each
# is printed, so an unconverged answer shows. Target: |Z - Z_nec| <= 1 % |Z_nec| + 1 ohm.
# The engine's own feed is a delta gap at a node; the column "same gap" solves again with a
# uniform gap field as wide as nec2c's source segment (L / N_nec), which separates the gap
# model from the rest where the two disagree. The last column is `dipole point --model
# classic` (three sine modes) at the same point, beside both (needs jq and build/dipole).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
reps=${2:-11}
point="$build/thinwire_point"
command -v nec2c >/dev/null || { echo "thinwire_validation: nec2c is not installed" >&2; exit 1; }
[ -x "$point" ] || { echo "thinwire_validation: no executable $point" >&2; exit 1; }
dipole=$build/dipole
command -v jq >/dev/null || { echo "thinwire_validation: jq is not installed" >&2; exit 1; }
[ -x "$dipole" ] || { echo "thinwire_validation: no executable $dipole" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

MHZ=7.1
LAMBDA=$(awk -v f=$MHZ 'BEGIN {printf "%.9f", 299.792458 / f}')

# nec_deck SEGMENTS LENGTH RADIUS HEIGHT GN [EPS SIGMA] [FR-card]: GN is "free" or "0".
nec_deck() {
  local n=$1 len=$2 a=$3 h=$4 gn=$5 eps=${6:-1} sig=${7:-0} fr=${8:-"FR 0 1 0 0 $MHZ 0"}
  local half
  half=$(awk -v l="$len" 'BEGIN {printf "%.9f", l / 2}')
  echo "CM thinwire validation"
  echo "CE"
  echo "GW 1 $n -$half 0 $h $half 0 $h $a"
  if [ "$gn" = free ]; then
    echo "GE 0"
  else
    echo "GE 1"
    echo "GN 0 0 0 0 $eps $sig"
  fi
  echo "EX 0 1 $(((n + 1) / 2)) 0 1 0"
  echo "$fr"
  echo "XQ"
  echo "EN"
}

# R X at the feed from a nec2c output file (the first frequency).
nec_impedance() {
  awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
       seen && $1 == "1" && NF >= 11 {printf "%.4f %.4f\n", $7, $8; exit}' "$1"
}

# nec_converged LENGTH RADIUS HEIGHT GN [EPS SIGMA] -> "R X N lastchange"
nec_converged() {
  local len=$1 a=$2
  local n
  n=$(awk -v l="$len" -v w="$LAMBDA" 'BEGIN {n = int(10 * l / w / 2 + 1) * 2 + 1; print (n < 11 ? 11 : n)}')
  local r x pr="" px="" change="-"
  while :; do
    nec_deck "$n" "$@" >deck.nec
    nec2c -i deck.nec -o deck.out >/dev/null 2>&1
    read -r r x < <(nec_impedance deck.out)
    if [ -n "$pr" ]; then
      change=$(awk -v r="$r" -v x="$x" -v pr="$pr" -v px="$px" \
        'BEGIN {printf "%.3f", sqrt((r - pr) ^ 2 + (x - px) ^ 2)}')
      if awk -v c="$change" -v r="$r" -v x="$x" \
        'BEGIN {exit !(c <= 5e-4 * sqrt(r * r + x * x) + 0.05)}'; then
        break
      fi
    fi
    local next=$((2 * n - 1))
    if [ "$next" -gt 801 ] || awk -v l="$len" -v a="$a" -v n=$next 'BEGIN {exit !(l / n < 8 * a)}'; then
      break
    fi
    pr=$r px=$x n=$next
  done
  echo "$r $x $n $change"
}

# Our side: R X N converged, and the change of the last doubling (one more run at N/2).
ours() {
  local r x n conv pr px change="-"
  read -r r x n conv < <("$point" $MHZ "$@" 2>/dev/null)
  if [ "$n" -ge 8 ]; then
    read -r pr px _ _ < <("$point" $MHZ "$@" --segments $((n / 2)) 2>/dev/null)
    change=$(awk -v r="$r" -v x="$x" -v pr="$pr" -v px="$px" \
      'BEGIN {printf "%.3f", sqrt((r - pr) ^ 2 + (x - px) ^ 2)}')
  fi
  echo "$r $x $n $conv $change"
}

# classic LENGTH RADIUS_M HEIGHT GN [EPS SIGMA] -> "R X" of the classic model; in free space
# its own free-space impedance (printed beside any ground).
classic() {
  local len=$1 a=$2 h=$3 gn=$4 eps=${5:-} sig=${6:-}
  local cm ground=0.005,13 key=free_space
  cm=$(awk -v a="$a" 'BEGIN {printf "%.8g", 100 * a}')
  if [ "$gn" != free ]; then ground="$sig,$eps" key=input; else h=10; fi
  "$dipole" point --model classic --frequency $MHZ --length "$len" --radius "$cm" \
    --height "$h" --ground "$ground" --json 2>/dev/null | jq -r ".$key | \"\(.r) \(.x)\""
}

worst=0
worst_case=""
misses=0
converged_misses=0
gap_misses=0
declare -a whys
row() {  # row LABEL LENGTH RADIUS HEIGHT GN [EPS SIGMA]
  local label=$1
  shift
  local len=$1 a=$2 h=$3 gn=$4 eps=${5:-} sig=${6:-}
  local nr nx nn nchange tr tx tn tconv tchange gr gx
  read -r nr nx nn nchange < <(nec_converged "$@")
  local where=()
  [ "$gn" = free ] || where=("$h" reflection "$sig" "$eps")
  read -r tr tx tn tconv tchange < <(ours "$len" "$a" "${where[@]}")
  local gap
  gap=$(awk -v l="$len" -v n="$nn" 'BEGIN {printf "%.9f", l / n}')
  read -r gr gx _ _ < <("$point" $MHZ "$len" "$a" "${where[@]}" --gap "$gap" 2>/dev/null)
  local cr cx
  read -r cr cx < <(classic "$@")
  local line
  line=$(awk -v label="$label" -v nr="$nr" -v nx="$nx" -v nn="$nn" -v nc="$nchange" \
    -v tr="$tr" -v tx="$tx" -v tn="$tn" -v tc="$tchange" -v conv="$tconv" \
    -v gr="$gr" -v gx="$gx" -v cr="$cr" -v cx="$cx" 'BEGIN {
      d = sqrt((tr - nr) ^ 2 + (tx - nx) ^ 2); t = 0.01 * sqrt(nr * nr + nx * nx) + 1
      g = sqrt((gr - nr) ^ 2 + (gx - nx) ^ 2)
      c = sqrt((cr - nr) ^ 2 + (cx - nx) ^ 2)
      # nec2c converged: its last doubling moved Z by under 0.05 % + 0.05 ohm ("-": no
      # doubling was allowed at all, so nothing shows that it converged).
      nconv = (nc != "-" && nc + 0 <= 5e-4 * sqrt(nr * nr + nx * nx) + 0.05)
      # Why a point is outside the target: 1 the feed (within it with the gap width of nec2c),
      # 2 nec2c (its own last doubling moved it by more than the same-gap difference),
      # 3 nec2c could not double at all (segments of 8 radii), 4 none of these.
      why = d <= t ? 0 : g <= t ? 1 : nc == "-" ? 3 : nc + 0 >= g ? 2 : 4
      printf "| %s | %.2f %+.2fj | %d | %s | %s | %.2f %+.2fj | %d%s | %s | %.2f | %.2f | %s | %.2f %+.2fj | %.2f %s | %.2f %+.2fj | %.2f | %.3f %d %d\n",
        label, nr, nx, nn, nc, nconv ? "yes" : "no", tr, tx, tn, conv ? "" : " (not conv.)", tc, d, t,
        d <= t ? "yes" : "**no**", gr, gx, g, g <= t ? "yes" : "**no**", cr, cx, c, d / t, nconv, why }')
  echo "${line% | *} |"
  local tail=${line##* | } ratio nconv why
  read -r ratio nconv why <<<"$tail"
  if awk -v r="$ratio" 'BEGIN {exit !(r > 1)}'; then
    misses=$((misses + 1))
    if [ "$nconv" = 1 ]; then converged_misses=$((converged_misses + 1)); fi
  fi
  whys[$why]=$((${whys[$why]:-0} + 1))
  if [ "$why" -ge 2 ]; then gap_misses=$((gap_misses + 1)); fi
  if awk -v r="$ratio" -v w="$worst" 'BEGIN {exit !(r > w)}'; then
    worst=$ratio
    worst_case=$label
  fi
}

echo "## Free space, $MHZ MHz (wavelength $LAMBDA m)"
echo
echo "| case | nec2c Z (ohm) | nec2c N | last change | nec2c converged | thinwire Z (ohm) | thinwire N | last change | abs(Z - Z_nec) | target | within | same gap: Z | abs(Z - Z_nec) | classic Z | abs(Z - Z_nec) |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for a in 0.0005 0.001 0.01 0.025; do
  row "20.3 m, radius $a m" 20.3 $a 0 free
done
for lw in 0.25 0.5 1.0 1.5 2.2; do
  for aw in 1e-5 1e-4 1e-3 3e-3; do
    len=$(awk -v x=$lw -v w="$LAMBDA" 'BEGIN {printf "%.6f", x * w}')
    a=$(awk -v x=$aw -v w="$LAMBDA" 'BEGIN {printf "%.8f", x * w}')
    row "L = $lw, a = $aw wavelengths" "$len" "$a" 0 free
  done
done
echo
echo "## Over ground (reflection-coefficient approximation, nec2c GN 0): 20.3 m, 1 mm, $MHZ MHz"
echo
echo "| case | nec2c Z (ohm) | nec2c N | last change | nec2c converged | thinwire Z (ohm) | thinwire N | last change | abs(Z - Z_nec) | target | within | same gap: Z | abs(Z - Z_nec) | classic Z | abs(Z - Z_nec) |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for g in "0.001 5" "0.005 13" "0.03 20"; do
  read -r sig eps <<<"$g"
  for hw in 0.05 0.1 0.25 0.5 1.0; do
    h=$(awk -v x=$hw -v w="$LAMBDA" 'BEGIN {printf "%.6f", x * w}')
    row "h = $hw wavelengths over $sig S/m, $eps" 20.3 0.001 "$h" 0 "$eps" "$sig"
  done
done
echo
echo "Largest error relative to the target: $worst ($worst_case); points outside the target: $misses"
echo "Of those, points where nec2c converged: $converged_misses"
echo "With nec2c's gap width: points outside the target: $gap_misses"
echo "Outside the target: within it with nec2c's gap width ${whys[1]:-0}; nec2c's own last doubling"
echo "moved it by more than the same-gap difference ${whys[2]:-0}; nec2c could not double (segments"
echo "of 8 radii) ${whys[3]:-0}; none of these ${whys[4]:-0}"

# The sweep: 10.5 m, 1 cm, 13 to 15 MHz in 101 steps, 10 m over 0.005 S/m, 13; nec2c with
# 51 segments, thinwire with 50 (the same segment length; its feed is a node).
echo
echo "## 101-point sweep, 10.5 m, 1 cm, 13-15 MHz, 10 m over 0.005 S/m, 13 (GN 0)"
nec_deck 51 10.5 0.01 10 0 13 0.005 "FR 0 101 0 0 13 0.02" >sweep.nec
sweep_args=(13 10.5 0.01 10 reflection 0.005 13 --segments 50 --sweep 15 101)
now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
"$point" "${sweep_args[@]}" >sweep.ours
nec2c -i sweep.nec -o sweep.out
: >ours.times
: >nec.times
for ((i = 0; i < reps; i++)); do
  t0=$(now_us)
  "$point" "${sweep_args[@]}" >sweep.ours
  t1=$(now_us)
  nec2c -i sweep.nec -o sweep.out
  t2=$(now_us)
  echo $((t1 - t0)) >>ours.times
  echo $((t2 - t1)) >>nec.times
done
ours_t=$(median <ours.times)
nec_t=$(median <nec.times)
awk -v a="$ours_t" -v b="$nec_t" -v n="$reps" 'BEGIN {
  printf "medians of %d alternating runs, whole processes:\n", n
  printf "  thinwire_point (50 seg)  %8.1f ms\n", a / 1000
  printf "  nec2c (51 seg)           %8.1f ms\n", b / 1000
  printf "  ratio                    %8.1f x\n", b / a }'
echo "at 14 MHz: thinwire $(sed -n 51p sweep.ours | cut -d' ' -f1,2), nec2c" \
  "$(awk '/FREQUENCY : 1.4000E\+01/ {s = 1} s && $1 == "1" && $2 == "26" {print $7, $8; exit}' sweep.out)"
if [ -x "$build/bench/thinwire_bench" ]; then
  echo
  echo "in process, and where one point's time goes (Google Benchmark, median of 5):"
  "$build/bench/thinwire_bench" --benchmark_filter='Sweep101/50|FillReflectionGround/50|Levinson/50' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ {printf "  %-40s %s %s\n", $1, $2, $3}'
fi
