#!/usr/bin/env bash
# Builds the archive fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) and runs it for a
# bounded time. Usage: bash fuzz/run.sh [SECONDS] (default 60). The seed corpus is packed from
# parts of the shipped data with qdtpack; crashes land in fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=" $p"
done
if [ -n "${missing:-}" ]; then
  echo "installing:$missing"
  apt-get install -y -q --no-install-recommends $missing
fi
out=build-fuzz
mkdir -p "$out" fuzz/findings
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc src/platform/archive/archive_format.cpp src/platform/archive/archive_reader.cpp \
  fuzz/archive_fuzz.cpp -o "$out/archive_fuzz"

# Seeds: small archives of parts of the shipped data, made with qdtpack.
cmake -S . -B "$out/tools" -DMARROWFEN_TESTS=OFF -DMARROWFEN_BENCHMARKS=OFF >/dev/null
cmake --build "$out/tools" --target qdtpack -j "$(nproc)" >/dev/null
corpus="$out/corpus"
rm -rf "$corpus" "$out/seedtrees"
mkdir -p "$corpus" "$out/seedtrees"
for d in data/graphic/div data/graphic/animation data/audio/bgm; do
  name=$(echo "$d" | tr / _)
  mkdir -p "$out/seedtrees/$name/graphic"
  # keep the seeds small: text descriptions and one small picture
  find "$d" -maxdepth 1 -name '*.txt' | head -6 | xargs -I{} cp {} "$out/seedtrees/$name/graphic/"
  find "$d" -maxdepth 1 -name '*.png' -size -12k | head -1 | xargs -r -I{} cp {} "$out/seedtrees/$name/"
  "$out/tools/tools/qdtpack/qdtpack" pack "$out/seedtrees/$name" "$corpus/$name.qdt" >/dev/null
done
ASAN_OPTIONS=detect_leaks=1 "$out/archive_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix=fuzz/findings/ -print_final_stats=1 "$corpus"
