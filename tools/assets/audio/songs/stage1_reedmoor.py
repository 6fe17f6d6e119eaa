"""Stage 1, the Reed Maze: a brisk marsh march for wading through the reeds.

E minor, 4/4 at 120 bpm (a bar is exactly 2 s).  A two-bar pickup of
marimba and shaker, then a 48-bar loop (96 s): A (flute over pizzicato
bass and a steady groove), A' (the tune climbs, whistle joins), B (the
ocarina in the relative major, strings swell), C (a lighter half-time
break: clarinet over harp), A'' (the tune again with glockenspiel) and
D (the drive: quick call-and-answer phrases, snare and open hats, a fill
home).  It keeps the title's and the stage select's soft instruments but
pushes harder than either: the kick leans on the off-beats and the bass
walks in eighths.  The pickup and the loop both end on B7, so the way
into the loop is the same as the way round it.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, groove, progression, seq

BPM = 120
BAR = 4
INTRO = 2
A, A2, B, C, A3, D = (INTRO + 8 * i for i in range(6))
LOOP_BARS = 48

HOME = "Em | C | G | D | Em | C | Am7 | B7"
CHORDS = {
    "intro": "Cmaj7 | B7",
    A: HOME,
    A2: HOME,
    B: "C | D | Bm | Em | C | D | Am7 | B7",
    C: "Am | Em | C | G | Am | Em | Cmaj7 | B7sus4 B7",
    A3: HOME,
    D: HOME,
}

TUNE_A = ("E5:1 G5:.5 B5:.5 A5:1 G5:1 | E5:1.5 D5:.5 E5:2 | D5:1 B4:.5 D5:.5 G5:1 F#5:1 | "
          "A5:3 r:1 | B5:1 A5:.5 G5:.5 E5:1 G5:1 | A5:1.5 G5:.5 E5:1 C5:1 | "
          "D5:1 E5:.5 G5:.5 A5:1 G5:.5 E5:.5 | F#5:3 r:1")
TUNE_A2 = ("E5:1 G5:.5 B5:.5 E6:1 D6:1 | C6:1.5 B5:.5 G5:2 | B5:1 A5:.5 G5:.5 D5:1 G5:1 | "
           "F#5:2 A5:1 D6:1 | E6:1 D6:.5 B5:.5 G5:1 B5:1 | C6:1 B5:.5 A5:.5 G5:1 E5:1 | "
           "A5:1 G5:.5 E5:.5 D5:1 E5:1 | D#5:2 F#5:1 B5:1")
TUNE_B = ("G5:1.5 E5:.5 C5:1 E5:1 | F#5:1.5 E5:.5 D5:2 | B4:1 D5:1 F#5:1 B5:1 | G5:3 r:1 | "
          "E5:1 G5:1 C6:1.5 B5:.5 | A5:1 F#5:1 D5:1 A5:1 | G5:1.5 A5:.5 E5:1 C5:1 | "
          "B4:2 D#5:1 F#5:1")
TUNE_C = ("A4:2 C5:1 E5:1 | B4:3 G4:1 | E5:2 G5:1 E5:1 | D5:3 r:1 | C5:1 E5:1 A5:1.5 G5:.5 | "
          "G5:2 E5:1 B4:1 | C5:1 E5:1 G5:1 B5:1 | A5:2 D#5:2")
TUNE_D = ("B5:.5 B5:.5 A5:.5 G5:.5 A5:1 B5:1 | G5:.5 G5:.5 E5:.5 G5:.5 A5:2 | "
          "B5:.5 D6:.5 B5:.5 A5:.5 G5:1 D5:1 | F#5:1 A5:1 D6:2 | "
          "E6:.5 D6:.5 B5:.5 G5:.5 A5:1 B5:1 | C6:.5 B5:.5 G5:.5 E5:.5 G5:2 | "
          "A5:1 C6:1 B5:1 A5:1 | F#5:2 D#5:1 r:1")
# The answers in D: the marimba echoes each call an octave down, a bar later.
ANSWER_D = ("r:4 | E5:.5 G5:.5 B5:.5 A5:.5 G5:2 | r:4 | D5:.5 F#5:.5 A5:.5 G5:.5 F#5:2 | "
            "r:4 | E5:.5 G5:.5 C6:.5 B5:.5 G5:2 | r:4 | B4:.5 D#5:.5 F#5:.5 A5:.5 B5:2")

# One bar of 16ths per line.
GROOVE = {
    "kick": "X.....x.X.....x.",
    "brush": "....x.......x...",
    "hat": "x.o.x.o.x.o.x.oo",
    "shaker": "o-o-o-o-o-o-o-o-",
}
DRIVE = {
    "kick": "X.....x.X.x...x.",
    "snare": "....x.......x..-",
    "hat": "x.x.x.x.x.x.x.x.",
    "open_hat": "..o...o...o...o.",
    "shaker": "o-o-o-o-o-o-o-o-",
}
HALF = {
    "kick": "X.........x.....",
    "brush": "........x.......",
    "shaker": "o...o-o.o...o-o.",
}
FILL = {
    "kick": "X.......X.......",
    "snare": "........x.x.xxXX",
    "hat": "x.o.x.o.........",
}
PICKUP = {
    "block": "x..x..x.x.x.x...",
    "shaker": "o-o-o-o-o-o-o-o-",
}


def beat(bar):
    return bar * BAR


PITCH = {"block": 83}


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}
    order = ("intro", A, A2, B, C, A3, D)
    every = [c for k in order for c in sec[k]]

    walk = chord_pattern(sec[A] + sec[A2] + sec[B] + sec[A3], "B . F . B^ . F B", 0.5, low=40,
                         vel=0.8, gate=0.7, accents=[1, 1, 0.8, 1, 0.9, 1, 0.8, 0.85])
    drive = chord_pattern(sec[D], "B B B^ B F B B^ F", 0.5, low=40, vel=0.78, gate=0.6,
                          accents=[1, 0.7, 0.9, 0.7, 0.85, 0.7, 0.9, 0.75])
    half = chord_pattern(sec[C] + sec["intro"], "B - - . F - - .", 0.5, low=40, vel=0.75,
                         gate=0.9)
    ostinato = chord_pattern(sec["intro"] + sec[A] + sec[A2] + sec[A3] + sec[D],
                             "0 2 1 2 0 2 1 3", 0.5, low=59, vel=0.5, gate=0.6,
                             accents=[1, 0.8, 0.9, 0.8, 1, 0.8, 0.9, 0.85])
    harp = chord_pattern(sec[C], "0 1 2 3 4 3 2 1", 0.5, low=52, vel=0.55, gate=1.0)
    chop = chord_pattern(sec[B], ". 0+1+2 . 0+1+2 . 0+1+2 . 0+1+2", 0.5, low=62, vel=0.5,
                         gate=0.4)
    pad = chord_pattern(sec[B] + sec[C] + sec[D], "0+1+2+3 - - -", 1.0, low=55, vel=0.45)
    stabs = chord_pattern(sec[D], "0+1+2 . . 0+1+2 . . 0+1+2 .", 0.5, low=55, vel=0.5, gate=0.5)

    flute = (seq(TUNE_A, beat(A), BAR, vel=0.78) + seq(TUNE_A2, beat(A2), BAR, vel=0.8)
             + seq(TUNE_A, beat(A3), BAR, vel=0.82))
    whistle = (seq(TUNE_A2, beat(A2), BAR, vel=0.45, transpose=-12)
               + seq(TUNE_D, beat(D), BAR, vel=0.8))
    ocarina = seq(TUNE_B, beat(B), BAR, vel=0.8)
    clarinet = seq(TUNE_C, beat(C), BAR, vel=0.75)
    glock = seq(TUNE_A, beat(A3), BAR, vel=0.35, transpose=12)
    answer = seq(ANSWER_D, beat(D), BAR, vel=0.55, transpose=-12)

    drums = {}
    groove(drums, PICKUP, [0], BAR, PITCH)
    groove(drums, FILL, [1], BAR, PITCH)
    groove(drums, GROOVE, list(range(A, B)) + list(range(B, B + 7)), BAR, PITCH)
    groove(drums, FILL, [B + 7], BAR, PITCH)
    groove(drums, HALF, range(C, C + 8), BAR, PITCH)
    groove(drums, GROOVE, range(A3, A3 + 8), BAR, PITCH)
    groove(drums, DRIVE, range(D, D + 7), BAR, PITCH)
    groove(drums, FILL, [D + 7], BAR, PITCH)
    kit = ins.kit()
    drum_gain = {"kick": -6, "snare": -8, "brush": -8, "hat": -10, "open_hat": -14,
                 "shaker": -11, "block": -11}
    drum_pan = {"kick": 0.0, "snare": 0.05, "brush": 0.05, "hat": 0.35, "open_hat": 0.3,
                "shaker": -0.35, "block": 0.25}

    tracks = [
        Track("bass", ins.pizzicato(), walk + drive + half, gain_db=-3, pan=-0.05, send=0.12),
        Track("ostinato", ins.marimba(), ostinato, gain_db=-13, pan=0.3, send=0.2, spread=0.2),
        Track("harp", ins.harp(), harp, gain_db=-9, pan=0.25, send=0.35, spread=0.2),
        Track("chop", ins.marimba(), chop, gain_db=-14, pan=0.3, send=0.2, spread=0.2),
        Track("pad", ins.strings(cutoff=1800.0, attack=0.3, release=0.6), pad, gain_db=-18,
              send=0.4, humanize=0.0),
        Track("stabs", ins.strings(cutoff=2400.0, attack=0.02, release=0.2), stabs, gain_db=-17,
              pan=-0.2, send=0.25, humanize=0.0),
        Track("flute", ins.flute(), flute, gain_db=-7, pan=-0.05, send=0.3),
        Track("whistle", ins.whistle(), whistle, gain_db=-9, pan=0.1, send=0.25),
        Track("ocarina", ins.ocarina(), ocarina, gain_db=-7, pan=-0.15, send=0.3),
        Track("clarinet", ins.clarinet(), clarinet, gain_db=-8, pan=-0.1, send=0.3),
        Track("glock", ins.glockenspiel(), glock, gain_db=-21, pan=0.4, send=0.35),
        Track("answer", ins.marimba(), answer, gain_db=-11, pan=0.35, send=0.25),
    ]
    for piece, notes in drums.items():
        tracks.append(Track(piece, kit[piece], notes, gain_db=drum_gain[piece],
                            pan=drum_pan[piece], send=0.1, humanize=0.003, vel_jitter=0.1))
    return Song("stage1_reedmoor", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=2.0, rt60=1.3, predelay=0.015, damping=0.6, seed=29),
                wet_db=-7.5, serial=7007)
