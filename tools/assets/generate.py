#!/usr/bin/python3
"""Regenerate every generated Marrowfen asset: pictures, data files, sounds and music.

    /usr/bin/python3 tools/assets/generate.py [--only pictures|data|audio] [--modules a,b]

The contact sheets (review pictures of everything drawn) are not part of this run: make them
when wanted with `/usr/bin/python3 tools/assets/contact_sheets.py [OUTDIR]`.

Works from any directory; outputs land in the repository this file belongs to. Output is
deterministic: a second run rewrites the same bytes.
"""

import argparse
import importlib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.dirname(os.path.dirname(HERE))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import formats  # noqa: E402

# Picture modules, built in this order. Each has build(out) taking a formats.Output, and may
# have SHEET_NOTES (name -> {"pitch": ...}) for the contact sheets.
PICTURE_MODULES = [
    "kit",
    "result_art",
    "fields",
    "dust",
    "story",
    "win_stories",
    "effects_gfx",
    "tutorial",
    "menu_widgets",
    "menu_art",
    "pause_panel",
    "menu_portraits",
    "menu_scenes",
    "creatures",
    "characters",
    "arsenal",
    "items",
    "hud",
    "reedmoor",
    "stage_title",
    "hollow_creatures",
    "wisphollow",
    "bosses",
]

# Data modules: the text files the game reads about units, weapons, bullets, effects and
# stages, written through formats.Output.text by build(out). They name pictures and sounds the
# other steps make.
DATA_MODULES = [
    "creature_data",
    "hollow_data",
    "character_data",
    "arsenal_data",
    "items_data",
    "boss_data",
    "stages",
]

FONT_PROBE = ("DejaVu Sans:bold", "DejaVu Sans Condensed:bold", "DejaVu Serif:bold")


def check_fonts():
    """Stop early if fontconfig would hand cairo something other than DejaVu."""
    for pattern in FONT_PROBE:
        try:
            found = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                                   capture_output=True, text=True).stdout
        except (OSError, subprocess.CalledProcessError):
            return  # no fc-match to ask; cairo will still find the fonts through fontconfig
        if "DejaVu" not in found:
            sys.exit("font %r resolves to %r; install fonts-dejavu" % (pattern, found))


def build_pictures(repo_root, modules=None):
    check_fonts()
    out = formats.Output(repo_root)
    for name in PICTURE_MODULES:
        if modules and name not in modules:
            continue
        importlib.import_module(name).build(out)
    return out.written


def build_data(repo_root, modules=None):
    out = formats.Output(repo_root)
    for name in DATA_MODULES:
        if modules and name not in modules:
            continue
        importlib.import_module(name).build(out)
    return out.written


def build_audio(repo_root, modules=None):
    if not os.path.exists(os.path.join(HERE, "audio", "__init__.py")):
        print("audio: tools/assets/audio not present, skipped")
        return []
    audio = importlib.import_module("audio")
    if not callable(getattr(audio, "build", None)):
        print("audio: tools/assets/audio has no build(repo_root) yet, skipped")
        return []
    result = audio.build(repo_root)
    return list(result) if result else []


def sheet_notes():
    """What the picture modules ask of the contact sheets (SHEET_NOTES), merged."""
    notes = {}
    for name in PICTURE_MODULES:
        notes.update(getattr(importlib.import_module(name), "SHEET_NOTES", {}))
    return notes


STEPS = [("pictures", build_pictures), ("data", build_data), ("audio", build_audio)]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=[name for name, _ in STEPS],
                        help="run just one step")
    parser.add_argument("--modules", help="pictures and data: build only these comma-separated "
                                          "modules")
    args = parser.parse_args(argv)
    modules = set(args.modules.split(",")) if args.modules else None
    known = set(PICTURE_MODULES) | set(DATA_MODULES)
    if modules and modules - known:
        parser.error("unknown modules: " + ", ".join(sorted(modules - known)))
    for name, step in STEPS:
        if args.only and args.only != name:
            continue
        written = step(REPO_ROOT, modules)
        print("%s: %d files" % (name, len(written)))
        for path in written:
            print("  " + str(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
