#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs
# each for a bounded time, one after the other.
#   bash fuzz/run.sh [SECONDS] [TARGET...]    (default 60 seconds each, every target)
# Targets: archive_fuzz (the archive reader; seeds are archives packed from parts of the shipped
# data with qdtpack) and stage_unit_fuzz (the stage, unit, weapon and bullet loaders with a few
# frames of play; seeds are the shipped stage, unit, weapon and bullet files and the hand-made
# ones in fuzz/seeds/stage_unit/).
# Crashes land in fuzz/findings/; the corpora grow in build-fuzz/corpus/. Extra libFuzzer flags go
# in FUZZ_FLAGS; a long run of the stage and unit target goes best with
#   FUZZ_FLAGS="-fork=1 -ignore_crashes=1 -entropic_scale_per_exec_time=1"
# (keeps going past timeouts and crashes, and spends less time on slow inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive_fuzz stage_unit_fuzz)

for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=" $p"
done
if [ -n "${missing:-}" ]; then
  echo "installing:$missing"
  apt-get install -y -q --no-install-recommends $missing
fi

out=build-fuzz
cmake -S . -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARROWFEN_FUZZ=ON \
  -DMARROWFEN_TESTS=OFF -DMARROWFEN_BENCHMARKS=OFF >/dev/null
cmake --build "$out" --target "${targets[@]}" qdtpack -j "$(nproc)" >/dev/null
mkdir -p fuzz/findings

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
  local corpus=$1
  mkdir -p "$corpus"
  for f in data/gameDetail/stage/*.txt data/gameDetail/unit/*.txt data/gameDetail/weapon/*.txt \
      data/gameDetail/bullet/*.txt fuzz/seeds/stage_unit/*.txt; do
    [ -f "$f" ] && cp "$f" "$corpus/seed_$(basename "$(dirname "$f")")_$(basename "$f")"
  done
}

status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  "seed_$t" "$corpus"
  flags=(${FUZZ_FLAGS:-})
  [ -f "fuzz/${t%_fuzz}.dict" ] && flags+=("-dict=fuzz/${t%_fuzz}.dict")
  echo "== $t: ${seconds}s"
  # A smaller quarantine and shorter allocation stacks keep the memory of long runs down.
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64:malloc_context_size=16 \
    "$out/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="fuzz/findings/$t-" -print_final_stats=1 "${flags[@]}" "$corpus" || status=$?
done
exit $status
