#!/usr/bin/env bash
# Plays every stage file headless: the automated player with three seeds each, and a player who
# does nothing (no input at all) with one. Prints a table (stage, player, seed, outcome, score,
# kills, minutes of stage time) and the whole run's time.
#
#   bash scripts/playtest.sh [STAGE ...]       (default: the eight shipped stage files)
#
# Exits 1 when an easy, normal or hard stage is cleared by fewer than two of its three automated
# plays, or when doing nothing does not fail a stage within its first three minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
log=$(mktemp)
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMARROWFEN_TESTS=OFF \
           -DMARROWFEN_BENCHMARKS=OFF && cmake --build build --target marrowfen -j "$(nproc)"; } \
        >"$log" 2>&1; then
    cat "$log"
    exit 2
fi
rm -f "$log"

stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then
    stages=(stage1_easy stage1_normal stage1_hard stage1_carnival
            stage2_easy stage2_normal stage2_hard stage2_carnival)
fi
seeds=(1 2 3)
limit=$((60 * 60 * 20))  # frames: twenty minutes of play is more than any stage lasts
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
ln -s "$PWD/data" "$root/data"

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

start=$(date +%s)
bad=0
printf '%-17s %-9s %4s  %-10s %9s %6s %8s\n' stage player seed outcome score kills minutes
for stage in "${stages[@]}"; do
    cleared=0
    for who in autoplay idle; do
        for seed in "${seeds[@]}"; do
            [ "$who" = idle ] && [ "$seed" != 1 ] && continue
            rm -f "$root/scoreNote.dat" "$root/config.ini"
            args=(--headless --root "$root" --seed "$seed" --frames "$limit" --stage "$stage")
            [ "$who" = autoplay ] && args+=(--autoplay)
            set +e
            line=$(./build/marrowfen "${args[@]}" 2>/dev/null | tail -n 1)
            status=$?
            set -e
            outcome=$(field outcome "$line")
            frames=$(field frames "$line")
            minutes=$(awk -v f="${frames:-0}" 'BEGIN { printf "%.1f", f / 3600 }')
            printf '%-17s %-9s %4s  %-10s %9s %6s %8s\n' "$stage" "$who" "$seed" \
                "${outcome:-crashed}" "$(field score "$line")" "$(field kills "$line")" "$minutes"
            if [ "$who" = autoplay ] && [ "$outcome" = cleared ]; then cleared=$((cleared + 1)); fi
            if [ "$who" = idle ] && { [ "$outcome" != failed ] || [ "${frames:-0}" -gt 10800 ]; }; then
                bad=1
            fi
        done
    done
    case "$stage" in
        *_carnival*) ;;
        *) [ "$cleared" -ge 2 ] || bad=1 ;;
    esac
done
echo "whole run: $(( $(date +%s) - start )) s"
exit $bad
