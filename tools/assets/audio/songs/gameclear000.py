"""Stage cleared: a short brass-and-bells fanfare in C major, played once."""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import hits, seq

BPM = 120

LEAD = "G4:1/3 C5:1/3 E5:1/3 G5:1.5 E5:.5 F5:.5 G5:.5 A5:1 F5:.5 A5:.5 B5:.5 D6:.5 C6:4"
SECOND = "r:1 E5:1.5 C5:.5 C5:.5 E5:.5 F5:1 D5:.5 F5:.5 G5:.5 B5:.5 G5:4"
CHORDS = "r:1 C4+E4+G4:2 F3+A3+C4:2 G3+B3+D4+F4:2 C4+E4+G4+C5:4"
BASS = "r:1 C3:1.5 C3:.5 F2:2 G2:1 G2:1 C2:4"
BELLS = "r:7 C6:.25 E6:.25 G6:.25 C7:3.25"
SPARKLE = "r:1 G6:1.5 r:2.5 D7:2 E7:.25 G7:3.75"


def compose():
    kit = ins.kit()
    timpani = (seq("r:1 C3:2 F2:2 G2:1", 0, vel=0.7)
               + hits("xoxo", 6.0, 0.25, pitch=43, vel=0.6)
               + seq("C3:4", 7.0, vel=0.95))
    cymbal = seq("C4:4", 7.0, vel=0.6)
    tracks = [
        Track("lead", ins.brass(), seq(LEAD, 0, vel=0.9), gain_db=-6, pan=-0.1, send=0.3,
              humanize=0.0),
        Track("second", ins.brass(), seq(SECOND, 0, vel=0.75), gain_db=-10, pan=0.2, send=0.3,
              humanize=0.003),
        Track("chords", ins.strings(cutoff=2400.0, attack=0.05, release=0.6), seq(CHORDS, 0, vel=0.75),
              gain_db=-13, send=0.35, humanize=0.0),
        Track("bass", ins.pizzicato(), seq(BASS, 0, vel=0.9), gain_db=-4, send=0.15),
        Track("bells", ins.glockenspiel(), seq(BELLS, 0, vel=0.8), gain_db=-11, pan=0.35, send=0.45,
              humanize=0.0),
        Track("sparkle", ins.celesta(), seq(SPARKLE, 0, vel=0.6), gain_db=-15, pan=-0.35, send=0.5),
        Track("timpani", kit["timpani"], timpani, gain_db=-6, pan=0.05, send=0.3),
        Track("cymbal", kit["cymbal"], cymbal, gain_db=-14, pan=0.25, send=0.3),
    ]
    return Song("gameclear000", BPM, 4, tracks, tail=1.8,
                reverb=dict(seconds=2.4, rt60=1.7, predelay=0.02, damping=0.6, seed=41),
                wet_db=-6.0, serial=7004)
