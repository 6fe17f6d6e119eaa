"""Stage 1's boss, Old Mudjaw: the Reed Maze's march turned into a fight.

A minor, 4/4 at 150 bpm (a bar is 1.6 s).  A two-bar pickup of timpani
and low strings on E, then a 44-bar loop (70.4 s): A (the marimba's
restless ostinato over pizzicato eighths and a pounding kick), A' (the
brass takes the fight tune), B (the flute climbs over the relative major,
strings swell), C (a half-time hush: celesta and timpani over a drone,
snare rolling up at its end), D (the drive: brass calls with open hats
and stabs) and a four-bar turn home.  It keeps stage 1's marimba and
pizzicato so the boss belongs to the marsh, but pushes faster and darker.
The pickup and the loop both end on E7, so the way into the loop is the
same as the way round it.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, groove, progression, seq

BPM = 150
BAR = 4
INTRO = 2
A, A2, B, C, D = (INTRO + 8 * i for i in range(5))
TURN = D + 8
LOOP_BARS = 44

HOME = "Am | Am | F | G | Am | Am | Dm | E7"
CHORDS = {
    "intro": "E | E7",
    A: HOME,
    A2: HOME,
    B: "F | G | Em | Am | F | G | Dm | E7",
    C: "Am | Am | F | F | Dm | Dm | E | E7",
    D: "Am | F | G | E | Am | F | Dm | E7",
    TURN: "Am | F | E | E7",
}

TUNE_A2 = ("A4:1.5 C5:.5 E5:1 A5:1 | G5:1.5 E5:.5 C5:2 | F5:1 E5:.5 D5:.5 C5:1 A4:1 | "
           "B4:3 r:1 | A4:1.5 C5:.5 E5:1 A5:1 | B5:1.5 A5:.5 G5:1 E5:1 | "
           "F5:1 D5:1 A5:1 F5:1 | E5:2 G#4:1 B4:1")
TUNE_B = ("C6:2 B5:1 A5:1 | B5:2 D6:1 B5:1 | G5:2 E5:1 G5:1 | A5:3 r:1 | "
          "C6:1.5 B5:.5 A5:1 C6:1 | D6:1.5 C6:.5 B5:1 D6:1 | F6:1 E6:1 D6:1 C6:1 | "
          "B5:2 G#5:2")
TUNE_C = "E6:2 C6:2 | B5:4 | A5:2 C6:2 | F5:4 | D6:2 F6:2 | E6:4 | G#5:2 B5:2 | E6:4"
TUNE_D = ("A5:.5 A5:.5 G5:.5 A5:.5 C6:1 A5:1 | F5:1 A5:1 C6:2 | "
          "B5:.5 B5:.5 A5:.5 B5:.5 D6:1 B5:1 | G#5:2 E5:2 | "
          "A5:.5 A5:.5 G5:.5 A5:.5 E6:1 C6:1 | F6:1.5 E6:.5 C6:1 A5:1 | "
          "D6:1 C6:1 B5:1 A5:1 | G#5:2 B5:1 E6:1")
TUNE_TURN = "A5:2 E5:2 | F5:2 A5:2 | G#5:2 B5:2 | E5:3 r:1"

# One bar of 16ths per line.
GROOVE = {
    "kick": "X..x..x.X..x..x.",
    "snare": "....x.......x...",
    "hat": "x.x.x.x.x.x.x.x.",
}
DRIVE = {
    "kick": "X..x..x.X.x...x.",
    "snare": "....x.......x..-",
    "hat": "xxx.xxx.xxx.xxx.",
    "open_hat": "..o.......o.....",
}
HALF = {
    "kick": "X...............",
    "timpani": "........x.......",
    "hat": "....o.......o...",
}
ROLL = {
    "kick": "X.......X.......",
    "snare": "--o-o-ooxxxxXXXX",
    "timpani": "X.......x.x.X.X.",
}
FILL = {
    "kick": "X.......X.X.X...",
    "snare": "....x...x.x.xxXX",
    "timpani": "X...............",
}
PICKUP = {
    "timpani": "X.o.o.o.x.o.x.xx",
    "hat": "o.o.o.o.o.o.o.o.",
}

PITCH = {"timpani": 40}  # a low E under the marsh


def beat(bar):
    return bar * BAR


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}

    # The bass drives in eighths on the root, kicking up to the fifth at each half bar.
    drive = chord_pattern(sec[A] + sec[A2] + sec[B] + sec[D] + sec[TURN],
                          "B B B F B B B^ F", 0.5, low=33, vel=0.85, gate=0.55,
                          accents=[1, 0.7, 0.85, 0.75, 1, 0.7, 0.9, 0.75])
    half = chord_pattern(sec[C] + sec["intro"], "B - - . B - F .", 0.5, low=33, vel=0.75,
                         gate=0.9)
    ostinato = chord_pattern(sec[A] + sec[A2] + sec[D] + sec[TURN],
                             "0 2 1 2 0 2 1 3", 0.5, low=57, vel=0.55, gate=0.6,
                             accents=[1, 0.8, 0.9, 0.8, 1, 0.8, 0.9, 0.85])
    chop = chord_pattern(sec[B], ". 0+1+2 . 0+1+2 . 0+1+2 . 0+1+2", 0.5, low=60, vel=0.5,
                         gate=0.4)
    drone = chord_pattern(sec["intro"] + sec[C], "0+2 - - -", 1.0, low=40, vel=0.6)
    pad = chord_pattern(sec[A2] + sec[B] + sec[D] + sec[TURN], "0+1+2+3 - - -", 1.0, low=52,
                        vel=0.42)
    stabs = chord_pattern(sec[D] + sec[TURN], "0+1+2 . . 0+1+2 . . 0+1+2 .", 0.5, low=55,
                          vel=0.5, gate=0.45)

    brass = (seq(TUNE_A2, beat(A2), BAR, vel=0.8) + seq(TUNE_D, beat(D), BAR, vel=0.85)
             + seq(TUNE_TURN, beat(TURN), BAR, vel=0.8))
    flute = (seq(TUNE_B, beat(B), BAR, vel=0.8)
             + seq(TUNE_A2, beat(D), BAR, vel=0.45, transpose=12))
    celesta = seq(TUNE_C, beat(C), BAR, vel=0.6)

    drums = {}
    groove(drums, PICKUP, [0, 1], BAR, PITCH)
    groove(drums, GROOVE, list(range(A, B)) + list(range(B, B + 7)), BAR, PITCH)
    groove(drums, FILL, [B + 7], BAR, PITCH)
    groove(drums, HALF, range(C, C + 7), BAR, PITCH)
    groove(drums, ROLL, [C + 7], BAR, PITCH)
    groove(drums, DRIVE, list(range(D, D + 8)) + list(range(TURN, TURN + 3)), BAR, PITCH)
    groove(drums, FILL, [TURN + 3], BAR, PITCH)
    kit = ins.kit()
    drum_gain = {"kick": -5, "snare": -8, "hat": -12, "open_hat": -15, "timpani": -6}
    drum_pan = {"kick": 0.0, "snare": 0.05, "hat": 0.35, "open_hat": 0.3, "timpani": -0.2}

    tracks = [
        Track("bass", ins.pizzicato(), drive + half, gain_db=-3, pan=-0.05, send=0.12),
        Track("ostinato", ins.marimba(), ostinato, gain_db=-12, pan=0.3, send=0.2, spread=0.2),
        Track("chop", ins.marimba(), chop, gain_db=-14, pan=0.3, send=0.2, spread=0.2),
        Track("drone", ins.drone(), drone, gain_db=-11, send=0.3, humanize=0.0),
        Track("pad", ins.strings(cutoff=1600.0, attack=0.25, release=0.5), pad, gain_db=-18,
              send=0.4, humanize=0.0),
        Track("stabs", ins.strings(cutoff=2400.0, attack=0.02, release=0.2), stabs,
              gain_db=-16, pan=-0.2, send=0.25, humanize=0.0),
        Track("brass", ins.brass(), brass, gain_db=-8, pan=-0.1, send=0.3),
        Track("flute", ins.flute(), flute, gain_db=-8, pan=0.1, send=0.3),
        Track("celesta", ins.celesta(), celesta, gain_db=-11, pan=0.25, send=0.4),
    ]
    for piece, notes in drums.items():
        tracks.append(Track(piece, kit[piece], notes, gain_db=drum_gain[piece],
                            pan=drum_pan[piece], send=0.12, humanize=0.003, vel_jitter=0.1))
    return Song("stage1_boss", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=2.0, rt60=1.4, predelay=0.015, damping=0.6, seed=37),
                wet_db=-7.5, serial=7011)
