"""Stage failed: a gentle falling phrase on celesta over low strings, A minor, once."""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import seq

BPM = 76

CELESTA = "E6:1 D6:.5 C6:.5 B5:1 G#5:1 A5:3"
ECHO = "r:2.5 A5:.5 F5:1 E5:1 C5:2"
STRINGS = "A2+E3+C4:2 F2+A3+D4:1 E2+G#3+B3:1 A2+E3+A3+C4:3"
HARP = "r:4 A2:.25 E3:.25 A3:.25 C4:.25 E4:2"


def compose():
    tracks = [
        Track("celesta", ins.celesta(), seq(CELESTA, 0, vel=0.8), gain_db=-6, pan=0.15, send=0.45),
        Track("echo", ins.celesta(), seq(ECHO, 0, vel=0.45), gain_db=-14, pan=-0.3, send=0.5),
        Track("strings", ins.strings(cutoff=1100.0, attack=0.4, release=1.0),
              seq(STRINGS, 0, vel=0.65), gain_db=-11, send=0.4, humanize=0.0),
        Track("harp", ins.harp(), seq(HARP, 0, vel=0.5), gain_db=-10, pan=-0.1, send=0.45),
    ]
    return Song("gameover000", BPM, 4, tracks, tail=1.3,
                reverb=dict(seconds=3.0, rt60=2.4, predelay=0.025, damping=0.6, seed=43),
                wet_db=-5.0, serial=7005)
