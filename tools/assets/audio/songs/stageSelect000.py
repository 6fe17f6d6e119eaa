"""Stage select: bright, bouncy anticipation.

F major, 4/4 at 112 bpm.  A two-bar drum-and-pizzicato pickup, then a
32-bar loop: A (whistle tune over marimba off-beats), B (lighter drums,
marimba arpeggios, strings), A' (the tune again with glockenspiel, a
cadence home) and C (a half-time bridge sung by the ocarina, building
back up with a fill).  Intro and loop both end on C7.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, groove, progression, seq

BPM = 112
BAR = 4
INTRO = 2
A, B, A2, C = (INTRO + 8 * i for i in range(4))

CHORDS = {
    "intro": "Bb | C7",
    A: "F | Dm | Bb | C | F | Dm | Gm7 | C7",
    B: "Bb | C | Am7 | Dm | Gm7 | Am7 | Bb | C",
    A2: "F | Dm | Bb | C | F | Dm | Gm7 C7 | F",
    C: "Dm | Am | Bb | F | Gm | Am | Bb | C7",
}

TUNE_HEAD = ("C5:.5 F5:.5 A5:.5 C6:1 A5:.5 F5:1 | D6:.5 C6:.5 A5:.5 F5:.5 A5:1.5 r:.5 | "
             "Bb5:.5 A5:.5 G5:.5 F5:.5 D5:1 F5:1 | E5:1.5 F5:.5 G5:2 | "
             "C5:.5 F5:.5 A5:.5 C6:1 A5:.5 F5:1 | D6:.5 E6:.5 F6:.5 E6:.5 D6:1 A5:1 | ")
TUNE_A = TUNE_HEAD + "Bb5:1 A5:.5 G5:1 F5:.5 D5:1 | E5:.5 G5:.5 C6:1 Bb5:1 G5:1"
TUNE_A2 = TUNE_HEAD + "Bb5:1 A5:.5 G5:.5 E5:1 G5:1 | F5:1 r:1 C6:.5 A5:.5 F5:1"
TUNE_B = ("D6:1.5 C6:.5 Bb5:1 F5:1 | G5:1.5 A5:.5 E5:2 | C6:1.5 Bb5:.5 A5:1 E5:1 | F5:3 r:1 | "
          "Bb5:1.5 A5:.5 G5:1 D5:1 | C6:1.5 Bb5:.5 A5:1 C6:1 | D6:1 C6:1 Bb5:1 F5:1 | G5:2 E5:1 r:1")
TUNE_C = ("A5:1 F5:.5 D5:.5 E5:1 F5:1 | E5:1.5 C5:.5 A4:2 | D5:1 F5:.5 Bb5:.5 A5:1 F5:1 | "
          "A5:1.5 G5:.5 F5:2 | G5:1 Bb5:.5 D6:.5 C6:1 Bb5:1 | A5:1 C6:.5 E6:.5 D6:1 C6:1 | "
          "D6:2 Bb5:1 F5:1 | E5:1 G5:1 Bb5:1 C6:.5 r:.5")

# one bar of 16ths per string
GROOVE = {
    "kick": "X.......x.x.....",
    "snare": "....x.......x...",
    "hat": "x.o.x.o.x.o.x.oo",
    "shaker": "o-o-o-o-o-o-o-o-",
}
LIGHT = {
    "kick": "X.......X.......",
    "hat": "x...x...x...x...",
    "shaker": "o-o-o-o-o-o-o-o-",
}
HALF = {
    "kick": "X.........x.....",
    "snare": "........x.......",
    "hat": "o.o.o.o.o.o.o.o.",
}
FILL = {
    "kick": "X.......X.......",
    "snare": "........x.x.xxXX",
    "hat": "x.o.x.o.........",
}


def beat(bar):
    return bar * BAR


PITCH = {"block": 84}  # wood block near C6; the other pieces ignore pitch


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}
    every = [c for k in ("intro", A, B, A2, C) for c in sec[k]]

    bass = chord_pattern(every, "B . F . B^ . F .", 0.5, low=41, vel=0.8, gate=0.7,
                         accents=[1, 1, 0.8, 1, 0.9, 1, 0.8, 1])
    chop = chord_pattern(sec[A] + sec[A2], ". 0+1+2 . 0+1+2 . 0+1+2 . 0+1+2", 0.5, low=60,
                         vel=0.55, gate=0.4)
    arps = chord_pattern(sec[B] + sec[C], "0 1 2 3 4 3 2 1", 0.5, low=60, vel=0.5, gate=0.9)
    intro_mar = chord_pattern(sec["intro"], "0 1 2 1 0 1 2 3", 0.5, low=60, vel=0.5)
    pad = chord_pattern(sec[B] + sec[C], "0+1+2+3 - - -", 1.0, low=55, vel=0.5)

    whistle = (seq(TUNE_A, beat(A), BAR, vel=0.8) + seq(TUNE_B, beat(B), BAR, vel=0.75)
               + seq(TUNE_A2, beat(A2), BAR, vel=0.85))
    ocarina = seq(TUNE_C, beat(C), BAR, vel=0.8)
    shadow = seq(TUNE_C, beat(C), BAR, vel=0.45, transpose=-12)
    glock = seq(TUNE_A2, beat(A2), BAR, vel=0.4)

    drums = {}
    groove(drums, {"block": "x..x..x.x.x.x...", "hat": "x.o.x.o.x.o.x.o."}, [0], BAR, PITCH)
    groove(drums, FILL, [1], BAR, PITCH)
    groove(drums, GROOVE, range(A, B), BAR, PITCH)
    groove(drums, LIGHT, range(B, A2), BAR, PITCH)
    groove(drums, GROOVE, range(A2, C), BAR, PITCH)
    groove(drums, HALF, range(C, C + 7), BAR, PITCH)
    groove(drums, FILL, [C + 7], BAR, PITCH)
    kit = ins.kit()
    drum_gain = {"kick": -6, "snare": -7, "hat": -8, "shaker": -10, "block": -11}
    drum_pan = {"kick": 0.0, "snare": 0.05, "hat": 0.35, "shaker": -0.35, "block": 0.25}

    tracks = [
        Track("bass", ins.pizzicato(), bass, gain_db=-4, pan=-0.05, send=0.12),
        Track("chop", ins.marimba(), chop, gain_db=-13, pan=0.3, send=0.18, spread=0.2),
        Track("arps", ins.marimba(), arps + intro_mar, gain_db=-12, pan=0.25, send=0.25,
              spread=0.3),
        Track("pad", ins.strings(cutoff=2000.0, attack=0.25, release=0.5), pad, gain_db=-18,
              send=0.35, humanize=0.0),
        Track("whistle", ins.whistle(), whistle, gain_db=-8, pan=-0.1, send=0.22),
        Track("ocarina", ins.ocarina(), ocarina, gain_db=-7, pan=-0.15, send=0.3),
        Track("shadow", ins.marimba(), shadow, gain_db=-12, pan=0.2, send=0.2),
        Track("glock", ins.glockenspiel(), glock, gain_db=-20, pan=0.4, send=0.35),
    ]
    for piece, notes in drums.items():
        tracks.append(Track(piece, kit[piece], notes, gain_db=drum_gain[piece],
                            pan=drum_pan[piece], send=0.1, humanize=0.003, vel_jitter=0.1))
    return Song("stageSelect000", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=32,
                reverb=dict(seconds=2.2, rt60=1.4, predelay=0.015, damping=0.6, seed=23),
                wet_db=-7.0, serial=7002)
