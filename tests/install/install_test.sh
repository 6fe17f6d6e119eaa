#!/usr/bin/env bash
# The install tree: cmake --install into a temporary prefix, then the installed program runs
# headless from another directory, finds its data in share/marrowfen and keeps its two files in
# the player's own directory, never beside itself.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$home"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/marrowfen share/marrowfen/data/storyShow/qeuCall.txt \
         share/applications/marrowfen.desktop share/icons/hicolor/64x64/apps/marrowfen.png; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -qx 'Exec=marrowfen' "$prefix/share/applications/marrowfen.desktop"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/marrowfen.desktop"
fi

run() { (cd / && env -u MARROWFEN_DATA_DIR -u XDG_DATA_HOME HOME="$home" "$@"); }

# The default place: ~/.local/share/marrowfen, made on the first write.
run "$prefix/bin/marrowfen" --headless --frames 30
for f in config.ini scoreNote.dat; do
    [ -s "$home/.local/share/marrowfen/$f" ] || { echo "no $f in the player's directory"; exit 1; }
    [ ! -e "$prefix/bin/$f" ] || { echo "$f written beside the installed program"; exit 1; }
done

# XDG_DATA_HOME and MARROWFEN_DATA_DIR move it.
run env XDG_DATA_HOME="$home/xdg" "$prefix/bin/marrowfen" --headless --frames 30
[ -s "$home/xdg/marrowfen/config.ini" ] || { echo "XDG_DATA_HOME not followed"; exit 1; }
run env MARROWFEN_DATA_DIR="$home/saves" "$prefix/bin/marrowfen" --headless --frames 30
[ -s "$home/saves/scoreNote.dat" ] || { echo "MARROWFEN_DATA_DIR not followed"; exit 1; }

# A moved install still finds its data beside its own prefix.
mv "$prefix" "$prefix.moved"
prefix="$prefix.moved"
trap 'rm -rf "$prefix" "$home"' EXIT
run "$prefix/bin/marrowfen" --headless --frames 30 --screenshot "30:$home/shot.png"
[ -s "$home/shot.png" ] || { echo "the moved install drew nothing"; exit 1; }
echo "install tree ok"
