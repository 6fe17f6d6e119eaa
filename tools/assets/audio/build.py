"""Regenerate Marrowfen's sound effects and music.

    /usr/bin/python3 tools/assets/audio/build.py [REPO_ROOT]

REPO_ROOT defaults to the repository this file lives in.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

if __name__ == "__main__":
    # import the package as `audio`, not its files as loose modules
    if sys.path and os.path.abspath(sys.path[0]) == HERE:
        sys.path[0] = ASSETS
    else:
        sys.path.insert(0, ASSETS)
    import audio

    root = sys.argv[1] if len(sys.argv) > 1 else os.path.abspath(os.path.join(ASSETS, "..", ".."))
    audio.build(root)
