#!/usr/bin/env bash
# The pattern faces as whole processes, medians of REPETITIONS runs each:
#   - dipole pattern at a 1 degree step (the default) for a 20 m half wave of 1 mm radius,
#     10 m over average ground, with the accurate engine (its automatic segment count, the
#     Sommerfeld ground) and with the classic model; also with --json and with --graph
#     (a PNG of both polar plots);
#   - the height sweep with the pattern columns (sweep --kind 5 --csv --pattern, 101
#     heights from 2 to 30 m), beside the same sweep without them, so the columns' own cost
#     shows.
# Targets: one pattern well under 50 ms, the height sweep with patterns well under 1 s.
#
#   bench/pattern_speed.sh [DIPOLE] [REPETITIONS]
#
# DIPOLE defaults to build/dipole, REPETITIONS to 21. Needs bash 5 (EPOCHREALTIME).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
dipole=$(realpath "${1:-$here/build/dipole}")
reps=${2:-21}
[ -x "$dipole" ] || { echo "pattern_speed: no executable $dipole" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

wire=(--frequency 14.2 --length 10.2 --radius 0.1 --height 10 --ground average)
height_sweep=(sweep --kind 5 --ground average --entry 14.2,10.2,2,30,0.1 --data /dev/null)

# time_case LABEL ARGS...: the median wall time of REPETITIONS runs in ms.
time_case() {
  local label=$1
  shift
  "$dipole" "$@" >/dev/null 2>&1  # warm the page cache
  for ((i = 0; i < reps; i++)); do
    t0=$(now_us)
    "$dipole" "$@" >/dev/null 2>&1
    t1=$(now_us)
    echo $((t1 - t0))
  done | median | awk -v l="$label" '{printf "| %s | %.1f ms |\n", l, $1 / 1000}'
}

echo "| process | median of $reps |"
echo "|---|---|"
time_case "dipole pattern (accurate, 1 deg)" pattern "${wire[@]}"
time_case "dipole pattern --json" pattern "${wire[@]}" --json
time_case "dipole pattern --graph p.png" pattern "${wire[@]}" --graph p.png
time_case "dipole pattern --model classic" pattern "${wire[@]}" --model classic
time_case "height sweep, 101 heights, --csv" "${height_sweep[@]}" --csv h.csv
time_case "the same with --pattern" "${height_sweep[@]}" --csv h.csv --pattern
time_case "height sweep --model classic --csv --pattern" "${height_sweep[@]}" --csv h.csv \
  --pattern --model classic
"$dipole" "${height_sweep[@]}" --csv h.csv --pattern 2>&1 >/dev/null | sed 's/^/note: /'
