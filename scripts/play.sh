#!/usr/bin/env bash
# Builds Marrowfen (optimised) and starts it with the bundled data. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMARROWFEN_TESTS=OFF -DMARROWFEN_BENCHMARKS=OFF >/dev/null
cmake --build build --target marrowfen -j "$(nproc)"
exec ./build/marrowfen "$@"
