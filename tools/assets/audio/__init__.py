"""Marrowfen's sound generator: every effect and tune, made from scratch.

    import audio            # with tools/assets on sys.path
    audio.build(repo_root)  # writes data/audio/se/*.wav and data/audio/bgm/*

or run  /usr/bin/python3 tools/assets/audio/build.py  from anywhere.
See README.md in this folder for how it fits together.
"""

import os
import time


def build(repo_root, log=print):
    """Regenerate all sound effects and music under repo_root/data/audio.

    Returns the list of files written.  The output depends only on this
    code (and the installed numpy, espeak-ng and oggenc), so two runs
    give byte-identical files.
    """
    from . import effects, music
    from .songs import SONGS

    se_dir = os.path.join(repo_root, "data", "audio", "se")
    bgm_dir = os.path.join(repo_root, "data", "audio", "bgm")
    os.makedirs(bgm_dir, exist_ok=True)
    started = time.time()
    written = effects.build(se_dir)
    log(f"audio: {len(written)} sound effects in {time.time() - started:.1f} s")
    for module in SONGS:
        t = time.time()
        song = module.compose()
        done, paths = music.write_song(song, bgm_dir)
        written += paths
        seconds = done.audio.shape[1] / 44100.0
        log(f"audio: {song.name}: {seconds:.2f} s, LOOP_START = {done.loop_start_ms} "
            f"({time.time() - t:.1f} s)")
    return written
