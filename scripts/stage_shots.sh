#!/usr/bin/env bash
# Plays every stage file headless with the automated player (fixed seeds) and writes its trace,
# its --stage line and a screenshot every 300 frames into OUTDIR: run it before and after a change
# that must not alter what the player sees, then compare the two directories (cmp -s on every file).
# Usage: scripts/stage_shots.sh BINARY OUTDIR [FRAMES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="$1"
out="$2"
frames="${3:-6000}"
mkdir -p "$out"
for stage_file in "$here"/../data/gameDetail/stage/*.txt; do
  stage="$(basename "$stage_file" .txt)"
  for seed in 1 3; do
    name="${stage}_s${seed}"
    root="$(mktemp -d)"
    ln -s "$here/../data" "$root/data"
    args=()
    for ((f = 300; f <= frames; f += 300)); do
      args+=(--screenshot "$f:$out/${name}_$(printf %05d "$f").png")
    done
    "$binary" --headless --seed "$seed" --root "$root" --stage "$stage" --autoplay \
      --frames "$frames" --trace "$out/$name.trace" "${args[@]}" >"$out/$name.line" \
      2>"$out/$name.stderr" || echo "exit $?" >>"$out/$name.line"
    rm -rf "$root"
  done
done
