"""One module per piece; each has compose() -> music.Song.

Add a new piece's module name to NAMES.  The modules are imported on first
use of SONGS, so test discovery can walk this folder without importing them.
"""

import importlib

NAMES = ("title000", "stageSelect000", "tutorial003", "gameclear000", "gameover000",
         "story_qeuCall", "stage1_reedmoor", "stage2_wisphollow", "story_stage1_win",
         "story_stage2_win", "stage1_boss", "stage2_boss")


def __getattr__(name):
    if name == "SONGS":
        return [importlib.import_module(f"{__name__}.{n}") for n in NAMES]
    raise AttributeError(name)
