#!/usr/bin/env bash
# Installs the Debian packages Marrowfen needs, when they are missing (as root or through sudo).
#
#   bash scripts/deps.sh play   what building and running the game needs
#   bash scripts/deps.sh test   that, and everything the tests, benchmarks and asset generator use
#                               (the default)
set -euo pipefail

# Building and running the game: compiler, CMake, SDL2, PNG, Ogg Vorbis. libvorbis-dev also
# brings vorbisenc, which the tests' sound fixtures encode with.
play=(cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libogg-dev libvorbis-dev)
# The tests and benchmarks (GoogleTest, Google Benchmark), the asset generator and its tests
# (pycairo, numpy, the DejaVu fonts, oggenc, espeak-ng), the real-window test (Xvfb, xdotool,
# python3-xlib), the install test (desktop-file-validate) and the source format check
# (clang-format).
test=(clang-format libgtest-dev libbenchmark-dev python3-cairo python3-numpy fonts-dejavu-core
      fonts-dejavu-extra vorbis-tools xvfb xauth xdotool python3-xlib desktop-file-utils
      espeak-ng)

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *)
    echo "usage: bash scripts/deps.sh [play|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Please install these packages as root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
