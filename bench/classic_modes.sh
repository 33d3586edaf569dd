#!/usr/bin/env bash
# More classic modes against the converged answer: the free-space input impedance of the
# classic model (dipole point --model classic --modes N, its "free_space" value) for N = 3 to
# 20, beside the accurate engine (tools/thinwire_point, its automatic segment count) and
# nec2c (401 and 801 segments; the 401 answer is printed too, so its convergence shows), at a
# half wave (20.3 m) and near a full wave (38 m, 0.9 wavelength), for a 1 mm wire (ordinary
# ham wire) and a 1 cm one, at 7.1 MHz. A markdown table per case on the standard output;
# the last column is |Z - Z_nec| / |Z_nec| against nec2c's 801 segments.
#
#   bench/classic_modes.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build (it needs dipole and thinwire_point). Needs nec2c (Debian
# package nec2c). The classic model's wavelength is 299.8 / f, nec2c's 299.792458 / f: the
# 25 ppm between them moves a half wave's reactance by about 0.1 ohm, far below what the
# table shows.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
dipole="$build/dipole"
point="$build/thinwire_point"
command -v nec2c >/dev/null || { echo "classic_modes: nec2c is not installed" >&2; exit 1; }
for exe in "$dipole" "$point"; do
  [ -x "$exe" ] || { echo "classic_modes: no executable $exe" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

MHZ=7.1

# nec_z SEGMENTS LENGTH_M RADIUS_M: "R X" at the feed, free space.
nec_z() {
  local n=$1 half
  half=$(awk -v l="$2" 'BEGIN {printf "%.9f", l / 2}')
  printf 'CM classic modes\nCE\nGW 1 %d -%s 0 0 %s 0 0 %s\nGE 0\nEX 0 1 %d 0 1 0\nFR 0 1 0 0 %s 0\nXQ\nEN\n' \
    "$n" "$half" "$half" "$3" $(((n + 1) / 2)) "$MHZ" >deck.nec
  nec2c -i deck.nec -o deck.out
  awk '/ANTENNA INPUT PARAMETERS/ {seen = 1}
       seen && $1 == "1" && NF >= 11 {printf "%.4f %.4f\n", $7, $8; exit}' deck.out
}

# classic_z MODES LENGTH_M RADIUS_CM: "R X" of the classic model in free space.
classic_z() {
  "$dipole" point --model classic --modes "$1" --frequency "$MHZ" --length "$2" \
    --radius "$3" --height 100 --ground average --json 2>/dev/null |
    python3 -c 'import json, sys; f = json.load(sys.stdin)["free_space"]; print(f["r"], f["x"])'
}

row() {  # LABEL R X NEC_R NEC_X
  awk -v l="$1" -v r="$2" -v x="$3" -v nr="$4" -v nx="$5" 'BEGIN {
    d = sqrt((r - nr) ^ 2 + (x - nx) ^ 2) / sqrt(nr ^ 2 + nx ^ 2) * 100
    printf "| %s | %.2f %s j%.2f | %.1f %% |\n", l, r, (x < 0 ? "-" : "+"), (x < 0 ? -x : x), d
  }'
}

for length in 20.3 38; do
  for radius_m in 0.001 0.01; do
    radius_cm=$(awk -v a=$radius_m 'BEGIN {print a * 100}')
    lambda=$(awk -v f=$MHZ 'BEGIN {printf "%.4f", 299.792458 / f}')
    read -r n1r n1x < <(nec_z 401 "$length" "$radius_m")
    read -r nr nx < <(nec_z 801 "$length" "$radius_m")
    echo
    printf '%s m (%s wavelength), radius %s cm, %s MHz, free space; nec2c 801 segments %.2f %s j%.2f (401: %.2f %s j%.2f)\n' \
      "$length" "$(awk -v l="$length" -v w="$lambda" 'BEGIN {printf "%.3f", l / w}')" \
      "$radius_cm" "$MHZ" "$nr" "$([ "${nx#-}" = "$nx" ] && echo + || echo -)" "${nx#-}" \
      "$n1r" "$([ "${n1x#-}" = "$n1x" ] && echo + || echo -)" "${n1x#-}"
    echo
    echo "| model | Z (ohm) | off nec2c |"
    echo "|---|---|---|"
    read -r ar ax an converged < <("$point" "$MHZ" "$length" "$radius_m" 2>/dev/null)
    [ "$converged" = 1 ] && note="" || note=", not converged"
    row "accurate ($an segments$note)" "$ar" "$ax" "$nr" "$nx"
    for modes in $(seq 3 20); do
      read -r cr cx < <(classic_z "$modes" "$length" "$radius_cm")
      row "classic, $modes modes" "$cr" "$cx" "$nr" "$nx"
    done
  done
done
