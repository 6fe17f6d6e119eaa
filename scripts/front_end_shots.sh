#!/usr/bin/env bash
# Plays the front end headless from the scripts in scripts/shots/ and writes a screenshot every
# 20 frames (and the mixed sound as a WAV) into OUTDIR: run it before and after a change that must not alter what the player
# sees, then compare the two directories (cmp -s on every file).
# Usage: scripts/front_end_shots.sh BINARY OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="$1"
out="$2"
mkdir -p "$out"
declare -A frames=([story]=2300 [title]=420 [stage_select]=1100 [tutorial]=800 [pause]=520)
for name in "${!frames[@]}"; do
  root="$(mktemp -d)"
  ln -s "$here/../data" "$root/data"
  n=${frames[$name]}
  args=()
  for ((f = 20; f <= n; f += 20)); do
    args+=(--screenshot "$f:$out/${name}_$(printf %05d "$f").png")
  done
  "$binary" --headless --seed 7 --root "$root" --input "$here/shots/$name.txt" --frames "$n" \
    --record-audio "$out/$name.wav" "${args[@]}" 2>"$out/${name}.stderr" || echo "$name: exit $?" >>"$out/${name}.stderr"
  cp "$root/config.ini" "$out/${name}_config.ini" 2>/dev/null || true
  cp "$root/scoreNote.dat" "$out/${name}_scoreNote.dat" 2>/dev/null || true
  rm -rf "$root"
done
