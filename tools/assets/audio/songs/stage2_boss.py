"""Stage 2's boss, the fen giant: the hollow's night chase grown huge and old.

C minor, 4/4 at 138 bpm.  A two-bar pickup of drone and timpani on G,
then a 40-bar loop (about 70 s): A (the giant's theme on a low horn over
the drone, pizzicato chugging and heavy timpani), B (the night flute over
strings in the relative major), C (the drive: a quick flute figure,
snare, open hats and string stabs), D (a hush a semitone off home: the
music box in half time over D flat, the giant breathing in the drone)
and A' (the theme again, horn and flute together, the kick pressing on).
Darker than Wisp Hollow's D minor: the horn and drone carry the tune
where the flute did.  The pickup and the loop both end on G7, so the way
into the loop is the same as the way round it.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, groove, progression, seq

BPM = 138
BAR = 4
INTRO = 2
A, B, C, D, A2 = (INTRO + 8 * i for i in range(5))
LOOP_BARS = 40

HOME = "Cm | Cm | Ab | G | Cm | Eb | Fm | G7"
CHORDS = {
    "intro": "G | G7",
    A: HOME,
    B: "Ab | Bb | Gm | Cm | Ab | Bb | Fm | G7",
    C: "Cm | Ab | Bb | G | Cm | Ab | Fm | G7",
    D: "Cm | Cm | Db | Db | Fm | Fm | G | G7",
    A2: HOME,
}

THEME = ("C4:2 Eb4:1 G4:1 | F4:1.5 Eb4:.5 D4:2 | Eb4:1 C4:1 Ab3:2 | G3:3 r:1 | "
         "C4:2 G4:1 C5:1 | Bb4:1.5 G4:.5 Eb4:2 | F4:1 Ab4:1 G4:1 F4:1 | D4:2 B3:2")
TUNE_B = ("Eb5:2 C5:1 Eb5:1 | F5:2 D5:1 Bb4:1 | G5:2 F5:1 D5:1 | Eb5:3 r:1 | "
          "Ab5:2 G5:1 F5:1 | Bb5:2 F5:2 | Ab5:1 G5:1 F5:1 Eb5:1 | D5:2 B4:2")
TUNE_C = ("G5:.5 G5:.5 Ab5:.5 G5:.5 Eb5:1 C5:1 | Eb5:.5 Eb5:.5 F5:.5 Eb5:.5 C5:1 Ab4:1 | "
          "D5:.5 D5:.5 Eb5:.5 F5:.5 Bb5:2 | B4:2 D5:1 G5:1 | "
          "G5:.5 G5:.5 Ab5:.5 G5:.5 C6:1 G5:1 | Ab5:1 G5:1 F5:1 Eb5:1 | "
          "F5:.5 G5:.5 Ab5:.5 F5:.5 C6:1 Ab5:1 | G5:2 B4:1 D5:1")
TUNE_D = "G5:2 Eb5:2 | C6:4 | Ab5:2 F5:2 | Db6:4 | C6:2 Ab5:2 | F5:4 | D5:2 F5:2 | B5:4"

# One bar of 16ths per line.
GROOVE = {
    "kick": "X.....x.X.....x.",
    "brush": "....x.......x...",
    "hat": "x.x.x.x.x.x.x.xo",
    "timpani": "X.......x.......",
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
    "timpani": "X.......X...X.X.",
}
PICKUP = {
    "timpani": "X.......x...x.x.",
    "hat": "o.o.o.o.o.o.o.o.",
}

PITCH = {"timpani": 43}  # a low G, the giant's footfall


def beat(bar):
    return bar * BAR


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}

    chug = chord_pattern(sec[A] + sec[B] + sec[C] + sec[A2], "B B B F B B B^ F", 0.5, low=36,
                         vel=0.8, gate=0.55, accents=[1, 0.7, 0.85, 0.75, 1, 0.7, 0.9, 0.75])
    half = chord_pattern(sec[D] + sec["intro"], "B - - . B - F .", 0.5, low=36, vel=0.7,
                         gate=0.9)
    drone = chord_pattern(sec["intro"] + sec[A] + sec[D] + sec[A2], "0+2 - - -", 1.0, low=36,
                          vel=0.6)
    pad = chord_pattern(sec[B] + sec[C] + sec[A2], "0+1+2+3 - - -", 1.0, low=51, vel=0.42)
    stabs = chord_pattern(sec[C], ". 0+1+2 . . 0+1+2 . 0+1+2 .", 0.5, low=55, vel=0.5,
                          gate=0.45)
    celesta = chord_pattern(sec["intro"] + sec[A] + sec[A2], "2 1 0 1 3 1 0 1", 0.5, low=60,
                            vel=0.38, gate=0.7)

    horn = seq(THEME, beat(A), BAR, vel=0.85) + seq(THEME, beat(A2), BAR, vel=0.9)
    flute = (seq(TUNE_B, beat(B), BAR, vel=0.8) + seq(TUNE_C, beat(C), BAR, vel=0.82)
             + seq(THEME, beat(A2), BAR, vel=0.55, transpose=24))
    box = seq(TUNE_D, beat(D), BAR, vel=0.6)

    drums = {}
    groove(drums, PICKUP, [0, 1], BAR, PITCH)
    groove(drums, GROOVE, list(range(A, A + 8)) + list(range(B, B + 7)), BAR, PITCH)
    groove(drums, FILL, [B + 7], BAR, PITCH)
    groove(drums, DRIVE, range(C, C + 7), BAR, PITCH)
    groove(drums, FILL, [C + 7], BAR, PITCH)
    groove(drums, HALF, range(D, D + 8), BAR, PITCH)
    groove(drums, GROOVE, range(A2, A2 + 7), BAR, PITCH)
    groove(drums, FILL, [A2 + 7], BAR, PITCH)
    kit = ins.kit()
    drum_gain = {"kick": -5, "snare": -8, "brush": -9, "hat": -12, "open_hat": -15,
                 "timpani": -5}
    drum_pan = {"kick": 0.0, "snare": 0.05, "brush": 0.05, "hat": 0.35, "open_hat": 0.3,
                "timpani": -0.2}

    tracks = [
        Track("bass", ins.pizzicato(), chug + half, gain_db=-3, pan=-0.05, send=0.12),
        Track("drone", ins.drone(), drone, gain_db=-10, send=0.3, humanize=0.0),
        Track("pad", ins.strings(cutoff=1500.0, attack=0.3, release=0.6), pad, gain_db=-18,
              send=0.4, humanize=0.0),
        Track("stabs", ins.strings(cutoff=2200.0, attack=0.02, release=0.2), stabs,
              gain_db=-16, pan=-0.2, send=0.25, humanize=0.0),
        Track("celesta", ins.celesta(), celesta, gain_db=-15, pan=0.3, send=0.35, spread=0.2),
        Track("horn", ins.horn(), horn, gain_db=-6, pan=-0.1, send=0.3),
        Track("flute", ins.night_flute(), flute, gain_db=-7, pan=0.1, send=0.35),
        Track("box", ins.music_box(), box, gain_db=-13, pan=0.35, send=0.4),
    ]
    for piece, notes in drums.items():
        tracks.append(Track(piece, kit[piece], notes, gain_db=drum_gain[piece],
                            pan=drum_pan[piece], send=0.12, humanize=0.003, vel_jitter=0.1))
    return Song("stage2_boss", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=2.4, rt60=1.7, predelay=0.02, damping=0.55, seed=41),
                wet_db=-6.5, serial=7012)
