#!/usr/bin/env bash
# Long play without a leak: one game process plays every stage file back to back with the
# automated player, headless, lap after lap, for MINUTES minutes. Every lap plays the same games
# (each stage of a list starts from the same random numbers and the automated player starts it
# afresh). The first lap warms up (the allocator's pools, the caches); from the second on every
# lap needs the same memory, so a later lap that needs more means memory is lost. Its resident
# memory is printed every minute and at the end of every lap, with each lap's peak.
#   bash scripts/soak.sh [MINUTES]      (default 60)
# Fails (exit 1) when the game dies or exits with anything but a stage run's own statuses, when a
# stage run is reported unfinished before the time is up, or when a lap after the second peaks
# higher than the second by more than SOAK_SLACK_KB (default 8192) plus 5 % (with fewer than two
# laps in the time, memory is not judged).
# Settings from the environment:
#   SOAK_BIN       the game to run (default: a Release build in build-soak/, made here)
#   SOAK_STAGES    stage files, comma-separated (default: every stage file in data/)
#   SOAK_SAMPLE    seconds between samples (default 60)
#   SOAK_SEED      the seed (default 1)
#   SOAK_SLACK_KB  memory growth forgiven after the second lap, in KB (default 8192)
#   SOAK_PAINT     paint one frame in this many, as in a window, so every picture shown is
#                  decoded and drawn (default 30); 0: only the game's logic runs (faster laps)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
sample="${SOAK_SAMPLE:-60}"
slack="${SOAK_SLACK_KB:-8192}"
seed="${SOAK_SEED:-1}"
limit_s=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); if (s < 1) s = 1; print s }')

if [ -z "${SOAK_BIN:-}" ]; then
  cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=Release -DMARROWFEN_TESTS=OFF \
    -DMARROWFEN_BENCHMARKS=OFF >/dev/null
  cmake --build build-soak --target marrowfen -j "$(nproc)" >/dev/null
  SOAK_BIN=build-soak/marrowfen
fi
if [ -z "${SOAK_STAGES:-}" ]; then
  SOAK_STAGES=$(find data/gameDetail/stage -maxdepth 1 -name 'stage*.txt' -printf '%f\n' |
    sed 's/\.txt$//' | sort | paste -sd, -)
fi
stage_count=$(echo "$SOAK_STAGES" | tr ',' '\n' | grep -c .)

work=$(mktemp -d)
pid=""
# (Each step may fail harmlessly: the game may be gone already.)
trap 'if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
ln -s "$PWD/data" "$work/data"

paint=()
[ "${SOAK_PAINT:-30}" != 0 ] && paint=(--paint "${SOAK_PAINT:-30}")
"$SOAK_BIN" --headless "${paint[@]}" --seed "$seed" --root "$work" --autoplay --stage "$SOAK_STAGES" --laps 0 \
  >"$work/lines.txt" 2>"$work/errors.txt" &
pid=$!

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
# The kernel keeps the process's highest resident memory (VmHWM), and writing 5 to clear_refs
# starts it again from the present: read at each lap's end and started again, it is that lap's
# true peak, where one sample a second can miss a short rise. Where the kernel does not allow the
# reset, the highest sample stands for the peak.
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
restart_hwm() { { echo 5 >"/proc/$pid/clear_refs"; } 2>/dev/null; }
hwm=0
restart_hwm && hwm=1
laps_done() { echo $(( $(grep -c '^stage=' "$work/lines.txt" || true) / stage_count )); }

echo "soak: $SOAK_BIN, stages $SOAK_STAGES, ${minutes} min, sample every ${sample} s"
printf '%-7s %-5s %-7s %-10s %-10s\n' "minute" "laps" "stages" "rss_kb" "lap_peak_kb"
# Memory is read every second; each lap's highest reading is its peak, since a sample at one
# moment falls on whichever stage happens to be loaded.
start=$SECONDS
next_sample=$sample
last_laps=0
lap_peak=0
lap1_peak=""
lap2_peak=""
peak_after=0
status=0
while kill -0 "$pid" 2>/dev/null; do
  [ $((SECONDS - start)) -ge "$limit_s" ] && break
  sleep 1
  elapsed=$((SECONDS - start))
  kb=$(rss_kb)
  [ "$kb" -gt "$lap_peak" ] && lap_peak=$kb
  if [ "$hwm" -eq 1 ]; then
    high=$(hwm_kb)
    [ "$high" -gt "$lap_peak" ] && lap_peak=$high
  fi
  laps=$(laps_done)
  stages=$(grep -c '^stage=' "$work/lines.txt" || true)
  if [ "$laps" -gt "$last_laps" ]; then
    printf '%-7s %-5s %-7s %-10s %-10s (lap %s done)\n' \
      "$(awk -v e="$elapsed" 'BEGIN { printf "%.1f", e / 60 }')" "$laps" "$stages" "$kb" \
      "$lap_peak" "$laps"
    if [ -z "$lap1_peak" ]; then
      lap1_peak=$lap_peak
    elif [ -z "$lap2_peak" ]; then
      lap2_peak=$lap_peak
    elif [ "$lap_peak" -gt "$peak_after" ]; then
      peak_after=$lap_peak
    fi
    last_laps=$laps
    lap_peak=0
    [ "$hwm" -eq 1 ] && restart_hwm
  elif [ "$elapsed" -ge "$next_sample" ]; then
    printf '%-7s %-5s %-7s %-10s %-10s\n' \
      "$(awk -v e="$elapsed" 'BEGIN { printf "%.1f", e / 60 }')" "$laps" "$stages" "$kb" \
      "$lap_peak"
  fi
  while [ "$elapsed" -ge "$next_sample" ]; do next_sample=$((next_sample + sample)); done
done
# The lap still running counts too, once the second lap is behind.
[ -n "$lap2_peak" ] && [ "$lap_peak" -gt "$peak_after" ] && peak_after=$lap_peak

if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  wait "$pid" && code=0 || code=$?
  # Ended on purpose: the unfinished stage's line and status 4 are what a cut-short run gives.
  [ "$code" -eq 4 ] || { echo "soak: the game exited with $code when stopped"; status=1; }
else
  wait "$pid" && code=0 || code=$?
  echo "soak: the game ended on its own after $((SECONDS - start)) s with status $code"
  status=1
fi
if grep -q 'outcome=unfinished' <(head -n -1 "$work/lines.txt"); then
  echo "soak: a stage was left unfinished before the end"
  status=1
fi
if [ -s "$work/errors.txt" ]; then
  echo "soak: the game wrote errors:"
  head -20 "$work/errors.txt"
  status=1
fi

total=$(grep -c '^stage=' "$work/lines.txt" || true)
cleared=$(grep -c 'outcome=cleared' "$work/lines.txt" || true)
echo "soak: $total stages played ($cleared cleared), $(laps_done) laps"
if [ -z "$lap2_peak" ]; then
  echo "soak: fewer than two laps ended within ${minutes} min; memory growth was not judged"
else
  limit=$((lap2_peak + lap2_peak / 20 + slack))
  echo "soak: peak rss in lap 1: ${lap1_peak} KB, in lap 2: ${lap2_peak} KB; highest after it:" \
    "${peak_after} KB; limit ${limit} KB"
  if [ "$peak_after" -gt "$limit" ]; then
    echo "soak: memory grew after the second lap"
    status=1
  fi
fi
[ "$status" -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit "$status"
