#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs
# each for a bounded time, one after the other, then prints a table of what each did.
#   bash fuzz/run.sh [SECONDS] [TARGET...]    (default 60 seconds each, every target)
# Targets (the readers of outside data; seeds come from the shipped data):
#   archive_fuzz      the archive reader (archives packed from parts of data/ with qdtpack)
#   stage_unit_fuzz   stage, unit, weapon and bullet files, loaded and played for a few frames
#                     (the shipped files and the hand-made ones in fuzz/seeds/stage_unit/)
#   definitions_fuzz  the same four files read on their own with the shipped tables loaded once,
#                     the unit brought onto a field (much quicker than entering the main game)
#   tagged_file_fuzz  the tagged text reader itself: lines, values, tags, list files, seeks
#   settings_fuzz     config.ini, read back and shown on the pause menu's sliders
#   widget_fuzz       clickable widget files, clicked and dragged about
#   field_fuzz        field layers and wall grids (the same bytes as NAME.txt and NAME.matData)
#   dust_fuzz         dust settings, with bursts of dust
#   effect_fuzz       graphic effects in the effect table, spawned and played
#   graphics_fuzz     animation, grid strip, animation set and stretch meter descriptions
#   story_fuzz        story scripts, played to the end
#   boss_fuzz         boss files, the boss brought by a stage, hurt and felled
#   tutorial_fuzz     the tutorial's page list, its pages turned
#   record_fuzz       scoreNote.dat, read back and shown in the stage select
#   png_fuzz          PNG pictures through the file layer and the decoder, whole and as grids
#   wav_fuzz, ogg_fuzz  sound effects and music through the file layer, decoded and mixed
#   input_script_fuzz --input scripts, read as the game reads them and recorded as a replay
# Crashes land in fuzz/findings/; the corpora grow in build-fuzz/corpus/ and each run's output is
# in build-fuzz/logs/. Extra libFuzzer flags go in FUZZ_FLAGS (e.g. -runs=1000000 to stop after a
# million inputs). A long run of the stage and unit target goes best with
#   FUZZ_FLAGS="-fork=1 -ignore_crashes=1 -entropic_scale_per_exec_time=1"
# (keeps going past timeouts and crashes, and spends less time on slow inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
all=(archive_fuzz stage_unit_fuzz tagged_file_fuzz settings_fuzz widget_fuzz field_fuzz dust_fuzz
     effect_fuzz graphics_fuzz story_fuzz boss_fuzz tutorial_fuzz record_fuzz png_fuzz wav_fuzz
     ogg_fuzz input_script_fuzz definitions_fuzz)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# The longest input each target is given: room for the largest seed, not much more, so every
# input stays quick. Targets not named take libFuzzer's choice (from the seeds). Story scripts
# and wall grids are cut shorter than the shipped ones (libFuzzer cuts a longer seed to the
# limit): the first few kilobytes of a script hold nearly every kind of command and the rest is
# more of the same, and a grid's short rows and missing rows are reached within 8 KB, while each
# input costs time in proportion to its length.
declare -A max_len=(
  [tagged_file_fuzz]=8192 [settings_fuzz]=1024 [widget_fuzz]=4096 [field_fuzz]=8192
  [dust_fuzz]=2048 [effect_fuzz]=4096 [graphics_fuzz]=4096 [story_fuzz]=4096 [boss_fuzz]=4096
  [tutorial_fuzz]=4096 [record_fuzz]=16384 [png_fuzz]=16384 [wav_fuzz]=8192 [ogg_fuzz]=16384
  [input_script_fuzz]=4096 [definitions_fuzz]=4096
)

# Directories of data/ whose file names go into a target's dictionary beside its own tags, so the
# fuzzer names pictures, sounds and definitions that exist.
declare -A dict_names=(
  [widget_fuzz]="graphic/animation" [field_fuzz]="graphic/plain gameDetail/effectDust"
  [dust_fuzz]="graphic/div" [effect_fuzz]="graphic/animation audio/se"
  [graphics_fuzz]="graphic/plain" [boss_fuzz]="gameDetail/unit gameDetail/weapon graphic/animation"
  [story_fuzz]="graphic/animation audio/bgm gameDetail/field audio/se"
  [tutorial_fuzz]="graphic/plain"
  [definitions_fuzz]="gameDetail/unit gameDetail/weapon gameDetail/bullet graphic/animation"
)

# A target that reads the same files as another takes that one's tags.
declare -A dict_of=([definitions_fuzz]=stage_unit)

missing=""
for p in clang libclang-rt-14-dev python3 vorbis-tools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=" $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  apt-get install -y -q --no-install-recommends $missing
fi

out=build-fuzz
mkdir -p fuzz/findings "$out/logs"
if ! { cmake -S . -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DMARROWFEN_FUZZ=ON -DMARROWFEN_TESTS=OFF -DMARROWFEN_BENCHMARKS=OFF &&
       cmake --build "$out" --target "${targets[@]}" qdtpack -j "$(nproc)"; } >"$out/logs/build.log" 2>&1
then
  tail -30 "$out/logs/build.log"
  echo "the build failed (all of it in $out/logs/build.log)" >&2
  exit 1
fi

# Copies files into the corpus, each named after its directory and name.
seed_from() {
  local corpus=$1 f
  shift
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$corpus/seed_$(basename "$(dirname "$f")")_$(basename "$f")"
  done
  return 0
}

seed_archive_fuzz() {
  local corpus=$1 trees="$out/seedtrees"
  rm -rf "$corpus" "$trees"
  mkdir -p "$corpus" "$trees"
  for d in data/graphic/div data/graphic/animation data/audio/bgm; do
    local name
    name=$(echo "$d" | tr / _)
    mkdir -p "$trees/$name/graphic"
    # keep the seeds small: text descriptions and one small picture
    find "$d" -maxdepth 1 -name '*.txt' | head -6 | xargs -I{} cp {} "$trees/$name/graphic/"
    find "$d" -maxdepth 1 -name '*.png' -size -12k | head -1 | xargs -r -I{} cp {} "$trees/$name/"
    "$out/tools/qdtpack/qdtpack" pack "$trees/$name" "$corpus/$name.qdt" >/dev/null
  done
}

seed_stage_unit_fuzz() {
  seed_from "$1" data/gameDetail/stage/*.txt data/gameDetail/unit/*.txt \
    data/gameDetail/weapon/*.txt data/gameDetail/bullet/*.txt fuzz/seeds/stage_unit/*.txt
}
seed_definitions_fuzz() { seed_stage_unit_fuzz "$@"; }
seed_tagged_file_fuzz() {
  seed_from "$1" $(find data -name '*.txt' -size -8k | sort | awk 'NR % 4 == 1')
}
seed_settings_fuzz() { python3 fuzz/make_seeds.py settings "$1"; }
seed_widget_fuzz() { seed_from "$1" data/clickableUI/*.txt; }
seed_field_fuzz() { seed_from "$1" data/gameDetail/field/*.txt data/gameDetail/field/*.matData; }
seed_dust_fuzz() { seed_from "$1" data/gameDetail/effectDust/*.txt; }
seed_effect_fuzz() { seed_from "$1" data/gameDetail/effectGraphic/[!_]*.txt; }
seed_graphics_fuzz() {
  seed_from "$1" data/graphic/animation/*.txt data/graphic/div/*.txt \
    data/indicator/stretchMeter/*.txt
}
seed_story_fuzz() { seed_from "$1" data/storyShow/*.txt; }
seed_boss_fuzz() { seed_from "$1" data/gameDetail/bossUnit/*.txt; }
seed_tutorial_fuzz() { seed_from "$1" data/gameDetail/tutorial/*.txt; }
seed_record_fuzz() { python3 fuzz/make_seeds.py record "$1"; }
seed_png_fuzz() { seed_from "$1" $(find data -name '*.png' -size -16k | sort); }
seed_wav_fuzz() { python3 fuzz/make_seeds.py wav "$1"; }
seed_ogg_fuzz() { python3 fuzz/make_seeds.py ogg "$1"; }
seed_input_script_fuzz() { seed_from "$1" scripts/shots/*.txt; }

# The last figures libFuzzer printed: executions, then coverage and features. A -fork run
# prints no final statistics; its last progress line counts every job's inputs.
stats_of() {
  local log=$1 runs cov ft
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | awk '{print $2}')
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | awk '{print $2}')
  echo "${runs:-?} ${cov:-?} ${ft:-?}"
}

status=0
table=()
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus"
  "seed_$t" "$corpus"
  flags=(${FUZZ_FLAGS:-})
  dict="$out/dicts/$t.dict"
  mkdir -p "$out/dicts"
  : >"$dict"
  tags="fuzz/${dict_of[$t]:-${t%_fuzz}}.dict"
  [ -f "$tags" ] && cat "$tags" >>"$dict"
  for d in ${dict_names[$t]:-}; do
    find "data/$d" -maxdepth 1 -type f ! -name '_*' -printf '"%f"\n' | sed 's/\.[a-zA-Z]*"$/"/' |
      sort -u >>"$dict"
  done
  [ -s "$dict" ] && flags+=("-dict=$dict")
  [ -n "${max_len[$t]:-}" ] && flags+=("-max_len=${max_len[$t]}")
  log="$out/logs/$t.log"
  marker="$out/logs/$t.start"
  touch "$marker"
  echo "== $t: ${seconds}s (log: $log)"
  # A smaller quarantine and shorter allocation stacks keep the memory of long runs down and
  # each input quick.
  rc=0
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8 \
    LSAN_OPTIONS=suppressions=fuzz/lsan.supp \
    "$out/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="fuzz/findings/$t-" -print_final_stats=1 "${flags[@]}" "$corpus" \
    >"$log" 2>&1 || rc=$?
  [ $rc -eq 0 ] || status=$rc
  findings=$(find fuzz/findings -maxdepth 1 -name "$t-*" -newer "$marker" | wc -l)
  read -r runs cov ft <<<"$(stats_of "$log")"
  table+=("$(printf '%-18s %12s %7s %7s %9s' "$t" "$runs" "$cov" "$ft" "$findings")")
  echo "   executions $runs, cov $cov, ft $ft, findings $findings"
done

echo
printf '%-18s %12s %7s %7s %9s\n' target executions cov ft findings
printf '%s\n' "${table[@]}"
exit $status
