#!/usr/bin/env bash
# The accurate engine's automatic segment count against nec2c: a 20.3 m dipole at 7.1 MHz,
# radii 0.5 mm, 1 mm, 1 cm and 2.5 cm, in free space and 10 m over 0.005 S/m and 13
# (Sommerfeld ground, nec2c GN 2), then `dipole resonate` for the 1 mm wire over that
# ground against nec2c's resonant length and 2:1 band, over the Sommerfeld ground (GN 2) and
# the reflection-coefficient ground (`--ground-model reflection`, GN 0), nec2c at the count
# its doubling converges to for that wire and ground. Prints markdown tables.
#
#   bench/segment_policy.sh [BUILD_DIR]
#
# Ours: `dipole point` as a user runs it (the count it chooses, whether it converged, the
# last doubling's change and its warnings). nec2c: the count doubled from 51 (odd, fed at
# the centre segment) until the impedance moves by under 0.05 % + 0.05 ohm, or the next
# count would exceed 801 or make the segments shorter than 2 radii (nec2c's extended
# thin-wire kernel, EK, holds down to there; NEC-2 user's guide). Target of issue 12:
# |Z - Z_nec| <= 1 % |Z_nec| + 1 ohm. Needs nec2c (Debian package nec2c).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
dipole=$build/dipole
command -v nec2c >/dev/null || { echo "segment_policy: nec2c is not installed" >&2; exit 1; }
[ -x "$dipole" ] || { echo "segment_policy: no executable $dipole" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

MHZ=7.1

# nec_deck N LENGTH RADIUS GROUND [FR-card]; GROUND is free, sommerfeld or reflection (10 m,
# 0.005/13).
nec_deck() {
  local n=$1 len=$2 a=$3 g=$4 fr=${5:-"FR 0 1 0 0 $MHZ 0"}
  local half h=0
  half=$(awk -v l="$len" 'BEGIN {printf "%.9f", l / 2}')
  [ "$g" = free ] || h=10
  echo "CM segment policy"
  echo "CE"
  echo "GW 1 $n -$half 0 $h $half 0 $h $a"
  if [ "$g" = free ]; then echo "GE 0"; else echo "GE 1"; fi
  echo "EK"
  [ "$g" = sommerfeld ] && echo "GN 2 0 0 0 13 0.005"
  [ "$g" = reflection ] && echo "GN 0 0 0 0 13 0.005"
  echo "EX 0 1 $(((n + 1) / 2)) 0 1 0"
  echo "$fr"
  echo "XQ"
  echo "EN"
}

nec_first() {
  awk '/ANTENNA INPUT PARAMETERS/ {s = 1} s && $1 == "1" && NF >= 11 {printf "%.4f %.4f\n", $7, $8; exit}' "$1"
}

# nec_converged LENGTH RADIUS GROUND -> "R X N lastchange"
nec_converged() {
  local len=$1 a=$2 g=$3 n=51 r x pr="" px="" change="-"
  while :; do
    nec_deck $n "$len" "$a" "$g" >d.nec
    nec2c -i d.nec -o d.out >/dev/null 2>&1
    read -r r x < <(nec_first d.out)
    if [ -n "$pr" ]; then
      change=$(awk -v r="$r" -v x="$x" -v pr="$pr" -v px="$px" 'BEGIN {printf "%.3f", sqrt((r - pr) ^ 2 + (x - px) ^ 2)}')
      if awk -v c="$change" -v r="$r" -v x="$x" 'BEGIN {exit !(c <= 5e-4 * sqrt(r * r + x * x) + 0.05)}'; then break; fi
    fi
    local next=$((2 * n - 1))
    if [ $next -gt 801 ] || awk -v l="$len" -v a="$a" -v n=$next 'BEGIN {exit !(l / n < 2 * a)}'; then break; fi
    pr=$r px=$x n=$next
  done
  echo "$r $x $n $change"
}

field() { sed -E "s/.*\"$1\": ([^,}]*).*/\1/"; }

echo "## Automatic segment count, 20.3 m at $MHZ MHz"
echo
echo "| radius | ground | ours Z (ohm) | N | converged | last change (ohm) | nec2c Z (ohm) | nec2c N | last change | abs(Z - Z_nec) | target | warning |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for g in free sommerfeld; do
  for cm in 0.05 0.1 1 2.5; do
    a=$(awk -v c=$cm 'BEGIN {printf "%.5f", c / 100}')
    where=(--height 10 --ground 0.005,13)
    # Free space is not a ground of dipole point: the engine's tool solves it, with the same
    # automatic count.
    if [ $g = free ]; then
      read -r tr tx tn tc < <("$build/thinwire_point" $MHZ 20.3 "$a" 2>/dev/null)
      warn=$("$build/thinwire_point" $MHZ 20.3 "$a" 2>&1 >/dev/null | head -1 | cut -c10-70)
      ch=$(awk -v n="$tn" 'BEGIN {print n / 2}')
      read -r pr px _ _ < <("$build/thinwire_point" $MHZ 20.3 "$a" --segments "$ch" 2>/dev/null)
      last=$(awk -v r="$tr" -v x="$tx" -v pr="$pr" -v px="$px" 'BEGIN {printf "%.3f", sqrt((r - pr) ^ 2 + (x - px) ^ 2)}')
      conv=$([ "$tc" = 1 ] && echo yes || echo no)
    else
      json=$("$dipole" point --frequency $MHZ --length 20.3 --radius $cm "${where[@]}" --json 2>/dev/null)
      tr=$(field r <<<"${json#*\"input\": }")
      tx=$(field x <<<"${json#*\"input\": }")
      tn=$(field segments <<<"$json")
      conv=$(field converged <<<"$json")
      conv=$([ "$conv" = true ] && echo yes || echo no)
      warn=$(sed -E 's/.*"warnings": \[([^]]*)\].*/\1/' <<<"$json" | cut -c2-45)
      read -r pr px _ _ < <("$build/thinwire_point" $MHZ 20.3 "$a" 10 sommerfeld 0.005 13 --segments $((tn / 2)) 2>/dev/null)
      last=$(awk -v r="$tr" -v x="$tx" -v pr="$pr" -v px="$px" 'BEGIN {printf "%.3f", sqrt((r - pr) ^ 2 + (x - px) ^ 2)}')
    fi
    read -r nr nx nn nc < <(nec_converged 20.3 "$a" $g)
    awk -v cm=$cm -v g=$g -v tr="$tr" -v tx="$tx" -v tn="$tn" -v conv="$conv" -v last="$last" \
      -v nr="$nr" -v nx="$nx" -v nn="$nn" -v nc="$nc" -v warn="${warn:-none}" 'BEGIN {
      d = sqrt((tr - nr) ^ 2 + (tx - nx) ^ 2); t = 0.01 * sqrt(nr * nr + nx * nx) + 1
      printf "| %s cm | %s | %.2f %+.2fj | %d | %s | %s | %.2f %+.2fj | %d | %s | %.2f | %.2f | %s |\n",
        cm, g == "free" ? "free space" : "10 m over 0.005/13", tr, tx, tn, conv, last, nr, nx, nn, nc, d, t, warn }'
  done
done

# Resonance of the 1 mm wire 10 m over 0.005/13, over each ground model: ours against
# nec2c's from two lengths 1 cm either side of ours (X is linear there to 0.01 ohm), at the
# count nec2c's doubling converges to for 20.3 m, and nec2c's 2:1 band at that length
# (frequency steps of 5 kHz, linear between the steps).
echo
echo "## dipole resonate --frequency $MHZ --radius 0.1 --height 10 --ground 0.005,13"
echo
first() { grep -o "\"$1\": [^,}]*" | head -1 | cut -d' ' -f2; }
nec_x() {  # nec_x N LENGTH GROUND -> X
  nec_deck "$1" "$2" 0.001 "$3" >r.nec
  nec2c -i r.nec -o r.out >/dev/null 2>&1
  nec_first r.out | cut -d' ' -f2
}
echo "| ground | | ours | nec2c | difference | target |"
echo "|---|---|---|---|---|---|"
for g in sommerfeld reflection; do
  json=$("$dipole" resonate --frequency $MHZ --radius 0.1 --height 10 --ground 0.005,13 \
    --ground-model $g --json 2>/dev/null)
  ourL=$(first length_m <<<"${json#*\"resonance\": }")
  ourLo=$(first low_mhz <<<"$json")
  ourHi=$(first high_mhz <<<"$json")
  ourN=$(field segments <<<"$json")
  read -r _ _ nn _ < <(nec_converged 20.3 0.001 $g)
  l0=$(awk -v l="$ourL" 'BEGIN {printf "%.5f", l - 0.01}')
  l1=$(awk -v l="$ourL" 'BEGIN {printf "%.5f", l + 0.01}')
  x0=$(nec_x "$nn" "$l0" $g)
  x1=$(nec_x "$nn" "$l1" $g)
  necL=$(awk -v a="$x0" -v b="$x1" -v l0="$l0" -v l1="$l1" 'BEGIN {printf "%.5f", l0 - a * (l1 - l0) / (b - a)}')
  nec_deck "$nn" "$necL" 0.001 $g "FR 0 101 0 0 6.85 0.005" >b.nec
  nec2c -i b.nec -o b.out >/dev/null 2>&1
  read -r necLo necHi < <(awk '/FREQUENCY :/ {f = $3 + 0} /ANTENNA INPUT PARAMETERS/ {s = 1}
    s && $1 == "1" && NF >= 11 {r = $7; x = $8; s = 0
      zr = r - 50; zi = x; pr = r + 50; g = sqrt((zr * zr + zi * zi) / (pr * pr + zi * zi)); swr = (1 + g) / (1 - g)
      if (n++ && (pswr > 2) != (swr > 2)) { e = pf + (2 - pswr) * (f - pf) / (swr - pswr); if (lo == "") lo = e; else hi = e }
      pf = f; pswr = swr }
    END {printf "%.4f %.4f\n", lo, hi}' b.out)
  awk -v g=$g -v ol="$ourL" -v nl="$necL" -v olo="$ourLo" -v ohi="$ourHi" -v nlo="$necLo" \
    -v nhi="$necHi" -v n="$ourN" -v nn="$nn" 'BEGIN {
    w = nhi - nlo
    name = g == "sommerfeld" ? "Sommerfeld (nec2c GN 2)" : "reflection coefficient (nec2c GN 0)"
    printf "| %s | resonant length | %.4f m (%d segments) | %.4f m (%d segments) | %.1f mm | 10 mm |\n", name, ol, n, nl, nn, 1000 * (ol - nl)
    printf "| | 2:1 band, low edge | %.4f MHz | %.4f MHz | %.2f %% of the band | 2 %% |\n", olo, nlo, 100 * (olo - nlo) / w
    printf "| | 2:1 band, high edge | %.4f MHz | %.4f MHz | %.2f %% of the band | 2 %% |\n", ohi, nhi, 100 * (ohi - nhi) / w }'
done
