"""Stage 2, Wisp Hollow: a night chase among the old willows, eerie but pressing on.

D minor, 4/4 at 132 bpm.  A two-bar pickup of celesta over a low drone,
then a 56-bar loop (about 102 s): A (the night flute over a pizzicato
bass that never stops running eighths), A' (the tune climbs, the music
box shadows it), B (strings swell into the relative major and the
Neapolitan E flat keeps it uneasy), C (a hushed half-time break: celesta
and drone, timpani far off), A'' (the tune again, harp rippling under
it), D and D' (the drive: horn calls answered by the flute, snare and
open hats, a fill home).  Where stage 1 strolls in E minor with marimba
and shaker, this one is darker and quicker: drone, celesta and timpani,
the bass chugging on one note against the moving chords.  The pickup and
the loop both end on A7, so the way into the loop is the same as the way
round it.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, groove, progression, seq

BPM = 132
BAR = 4
INTRO = 2
A, A2, B, C, A3, D, D2 = (INTRO + 8 * i for i in range(7))
LOOP_BARS = 56

HOME = "Dm | Bb | Gm | A7 | Dm | Eb | Gm6 | A7"
CHORDS = {
    "intro": "Dm | A7",
    A: HOME,
    A2: HOME,
    B: "Bb | F | Gm | Dm | Eb | Bb | Em7b5 | A7",
    C: "Dm | Dm | Bb | Bb | Gm | Gm | A7sus4 | A7",
    A3: HOME,
    D: HOME,
    D2: "Bb | F | Gm | Dm | Eb | Bb | Gm6 | A7",
}

TUNE_A = ("D5:1 F5:.5 A5:.5 G5:1 F5:1 | D5:1.5 C5:.5 D5:2 | Bb4:1 D5:.5 G5:.5 F5:1 E5:1 | "
          "C#5:3 r:1 | A5:1 G5:.5 F5:.5 D5:1 F5:1 | G5:1.5 Eb5:.5 Bb4:1 G4:1 | "
          "A4:1 Bb4:.5 D5:.5 E5:1 G5:1 | E5:2 C#5:1 A4:1")
TUNE_A2 = ("D5:1 F5:.5 A5:.5 D6:1 C6:1 | Bb5:1.5 A5:.5 F5:2 | G5:1 Bb5:.5 D6:.5 C6:1 Bb5:1 | "
           "A5:2 C#6:1 E6:1 | D6:1 C6:.5 A5:.5 F5:1 A5:1 | Bb5:1 G5:.5 Eb5:.5 G5:1 Bb5:1 | "
           "A5:1 G5:.5 E5:.5 D5:1 E5:1 | C#5:2 E5:1 A5:1")
TUNE_B = ("D5:1.5 F5:.5 Bb5:2 | A5:1.5 F5:.5 C5:2 | D5:1 G5:1 Bb5:1 A5:1 | F5:3 r:1 | "
          "G5:1 Bb5:1 Eb6:1.5 D6:.5 | D6:2 Bb5:1 F5:1 | E5:1 G5:1 Bb5:1 A5:1 | "
          "C#5:2 E5:1 G5:1")
TUNE_C = ("A4:2 D5:1 F5:1 | E5:3 D5:1 | D5:2 F5:1 Bb5:1 | A5:3 r:1 | Bb4:2 D5:1 G5:1 | "
          "F5:2 E5:1 D5:1 | D5:2 E5:1 G5:1 | C#5:4")
TUNE_D = ("A5:.5 A5:.5 G5:.5 F5:.5 G5:1 A5:1 | F5:.5 F5:.5 D5:.5 F5:.5 Bb5:2 | "
          "Bb5:.5 D6:.5 Bb5:.5 A5:.5 G5:1 D5:1 | E5:1 G5:1 C#6:2 | "
          "D6:.5 C6:.5 A5:.5 F5:.5 G5:1 A5:1 | Bb5:.5 G5:.5 Eb5:.5 G5:.5 Bb5:2 | "
          "A5:1 G5:1 E5:1 G5:1 | E5:2 C#5:1 r:1")
# The horn's calls in D', each answered by the flute a bar later.
HORN_D2 = ("D4:1 F4:1 Bb4:2 | r:4 | G4:1 Bb4:1 D5:2 | r:4 | Eb4:1 G4:1 Bb4:2 | r:4 | "
           "G4:1 Bb4:1 E4:2 | r:4")
ANSWER_D2 = ("r:4 | A5:.5 C6:.5 A5:.5 F5:.5 C5:2 | r:4 | F5:.5 A5:.5 F5:.5 D5:.5 A4:2 | "
             "r:4 | F5:.5 D5:.5 Bb4:.5 D5:.5 F5:2 | r:4 | E5:.5 G5:.5 C#6:.5 E5:.5 A5:2")

# One bar of 16ths per line.
GROOVE = {
    "kick": "X..x..x.X..x....",
    "brush": "....x.......x...",
    "hat": "x.x.x.x.x.x.x.xo",
}
DRIVE = {
    "kick": "X..x..x.X.x...x.",
    "snare": "....x.......x..-",
    "hat": "xxx.xxx.xxx.xxx.",
    "open_hat": "..o.......o.....",
}
HALF = {
    "kick": "X...............",
    "timpani": "........o.......",
    "hat": "....o.......o...",
}
FILL = {
    "kick": "X.......X.......",
    "snare": "....x...x.x.xxXX",
    "timpani": "X...............",
}
PICKUP = {
    "timpani": "X.......x...x.x.",
    "hat": "o.o.o.o.o.o.o.o.",
}


PITCH = {"timpani": 38}  # a low D under the hollow


def beat(bar):
    return bar * BAR


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}

    # The bass chugs in eighths on the chord's root, leaning up to the fifth at each half bar.
    chug = chord_pattern(sec[A] + sec[A2] + sec[B] + sec[A3] + sec[D] + sec[D2],
                         "B B B F B B B^ F", 0.5, low=38, vel=0.8, gate=0.55,
                         accents=[1, 0.7, 0.85, 0.75, 1, 0.7, 0.9, 0.75])
    half = chord_pattern(sec[C] + sec["intro"], "B - - . B - F .", 0.5, low=38, vel=0.7,
                         gate=0.9)
    celesta = chord_pattern(sec["intro"] + sec[A] + sec[C] + sec[D],
                            "2 1 0 1 3 1 0 1", 0.5, low=62, vel=0.42, gate=0.7,
                            accents=[1, 0.8, 0.9, 0.8, 1, 0.8, 0.9, 0.85])
    harp = chord_pattern(sec[A3], "0 1 2 3 4 3 2 1", 0.5, low=50, vel=0.5, gate=1.0)
    drone = chord_pattern(sec["intro"] + sec[C], "0+2 - - -", 1.0, low=38, vel=0.55)
    pad = chord_pattern(sec[A2] + sec[B] + sec[D] + sec[D2], "0+1+2+3 - - -", 1.0, low=53,
                        vel=0.4)
    stabs = chord_pattern(sec[D] + sec[D2], ". 0+1+2 . . 0+1+2 . 0+1+2 .", 0.5, low=57,
                          vel=0.45, gate=0.45)

    flute = (seq(TUNE_A, beat(A), BAR, vel=0.78) + seq(TUNE_A2, beat(A2), BAR, vel=0.8)
             + seq(TUNE_B, beat(B), BAR, vel=0.78) + seq(TUNE_A, beat(A3), BAR, vel=0.82)
             + seq(TUNE_D, beat(D), BAR, vel=0.82) + seq(ANSWER_D2, beat(D2), BAR, vel=0.8))
    box = (seq(TUNE_A2, beat(A2), BAR, vel=0.35, transpose=12)
           + seq(TUNE_C, beat(C), BAR, vel=0.6, transpose=12))
    horn = seq(HORN_D2, beat(D2), BAR, vel=0.75)

    drums = {}
    groove(drums, PICKUP, [0], BAR, PITCH)
    groove(drums, FILL, [1], BAR, PITCH)
    groove(drums, GROOVE, list(range(A, B)) + list(range(B, B + 7)), BAR, PITCH)
    groove(drums, FILL, [B + 7], BAR, PITCH)
    groove(drums, HALF, range(C, C + 8), BAR, PITCH)
    groove(drums, GROOVE, range(A3, A3 + 7), BAR, PITCH)
    groove(drums, FILL, [A3 + 7], BAR, PITCH)
    groove(drums, DRIVE, list(range(D, D + 8)) + list(range(D2, D2 + 7)), BAR, PITCH)
    groove(drums, FILL, [D2 + 7], BAR, PITCH)
    kit = ins.kit()
    drum_gain = {"kick": -6, "snare": -8, "brush": -9, "hat": -12, "open_hat": -15,
                 "timpani": -7}
    drum_pan = {"kick": 0.0, "snare": 0.05, "brush": 0.05, "hat": 0.35, "open_hat": 0.3,
                "timpani": -0.2}

    tracks = [
        Track("bass", ins.pizzicato(), chug + half, gain_db=-3, pan=-0.05, send=0.12),
        Track("celesta", ins.celesta(), celesta, gain_db=-14, pan=0.3, send=0.35, spread=0.2),
        Track("harp", ins.harp(), harp, gain_db=-10, pan=0.25, send=0.35, spread=0.2),
        Track("drone", ins.drone(), drone, gain_db=-12, send=0.3, humanize=0.0),
        Track("pad", ins.strings(cutoff=1500.0, attack=0.3, release=0.6), pad, gain_db=-18,
              send=0.4, humanize=0.0),
        Track("stabs", ins.strings(cutoff=2200.0, attack=0.02, release=0.2), stabs,
              gain_db=-17, pan=-0.2, send=0.25, humanize=0.0),
        Track("flute", ins.night_flute(), flute, gain_db=-7, pan=-0.05, send=0.35),
        Track("box", ins.music_box(), box, gain_db=-16, pan=0.35, send=0.4),
        Track("horn", ins.horn(), horn, gain_db=-9, pan=-0.2, send=0.3),
    ]
    for piece, notes in drums.items():
        tracks.append(Track(piece, kit[piece], notes, gain_db=drum_gain[piece],
                            pan=drum_pan[piece], send=0.12, humanize=0.003, vel_jitter=0.1))
    return Song("stage2_wisphollow", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=2.4, rt60=1.7, predelay=0.02, damping=0.55, seed=31),
                wet_db=-6.5, serial=7008)
