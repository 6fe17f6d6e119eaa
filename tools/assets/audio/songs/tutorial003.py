"""Tutorial picture book: calm, curious and friendly.

G major, 4/4 at 96 bpm.  The music box opens alone for two bars; the
28-bar loop has A (music box tune, piano), B (clarinet over a walking
pizzicato and tick-tock wood blocks, strings), A' (the clarinet takes the
tune an octave down while the music box answers) and a four-bar codetta
that borrows C minor for a curious turn before sliding home through D7.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, hits, progression, seq

BPM = 96
BAR = 4
INTRO = 2
A, B, A2, CODA = INTRO, INTRO + 8, INTRO + 16, INTRO + 24
LOOP_BARS = 28

CHORDS = {
    "intro": "Cmaj7 | Am7 D7",
    A: "G | Em | C | D | G | Em | Am7 | D7",
    B: "Cmaj7 | Bm7 | Am7 | D7 | Cmaj7 | Bm7 | Em7 A7 | Am7 D7",
    A2: "G | Em | C | D | G | Em | Am7 D7 | G",
    CODA: "Cmaj7 | Cm6 | Bm7 Em7 | Am7 D7",
}

BOX_INTRO = "D6:.5 B5:.5 G5:.5 B5:.5 E6:1 D6:1 | C6:.5 A5:.5 E5:.5 A5:.5 F#5:1 A5:1"
BOX_A = ("B5:1 D6:.5 B5:.5 A5:1 G5:1 | E5:1.5 G5:.5 B5:2 | C6:1 E6:.5 D6:.5 C6:1 B5:1 | A5:3 r:1 | "
         "B5:1 D6:.5 B5:.5 A5:1 G5:1 | E5:1 G5:.5 B5:.5 E6:1 D6:1 | C6:1 B5:.5 A5:.5 G5:1 E5:1 | "
         "F#5:2 A5:1 r:1")
CLAR_B = ("E4:1 G4:1 B4:1.5 A4:.5 | D5:2 F#4:1 A4:1 | G4:1 C5:1 E5:1.5 D5:.5 | C5:2 A4:2 | "
          "E5:1 D5:.5 C5:.5 B4:1 G4:1 | A4:1.5 B4:.5 D5:1 F#5:1 | E5:1 G5:1 C#5:1 E5:1 | "
          "C5:1 A4:1 F#4:1 A4:1")
CLAR_A2 = ("B4:1 D5:.5 B4:.5 A4:1 G4:1 | E4:1.5 G4:.5 B4:2 | C5:1 E5:.5 D5:.5 C5:1 B4:1 | A4:3 r:1 | "
           "B4:1 D5:.5 B4:.5 A4:1 G4:1 | E4:1 G4:.5 B4:.5 E5:1 D5:1 | C5:1 B4:.5 A4:.5 F#4:1 A4:1 | "
           "G4:4")
BOX_A2 = ("r:4 | r:2 G6:.5 F#6:.5 D6:1 | r:4 | r:1 E6:.5 F#6:.5 A6:1 F#6:1 | r:4 | "
          "r:2 B6:.5 A6:.5 G6:1 | r:4 | D6:.5 B5:.5 G5:.5 B5:.5 D6:2")
PIANO_CODA = "G5:1 E5:1 B4:2 | G5:1 Eb5:1 A4:2 | D5:1 F#5:1 G5:1 B4:1 | C5:1 E5:1 D5:1 F#5:1"
BOX_CODA = "r:4 | r:4 | r:2 D6:.5 E6:.5 B5:1 | r:2 A5:.5 C6:.5 F#6:1"


def beat(bar):
    return bar * BAR


def compose():
    sec = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}
    loop = [c for k in (A, B, A2, CODA) for c in sec[k]]

    lh = chord_pattern(loop, "B - - - F - - -", 0.5, low=43, vel=0.6)
    rh = (chord_pattern(sec[A] + sec[A2], ". . 0+1+2 - . . 0+1+2 -", 0.5, low=55, vel=0.45)
          + chord_pattern(sec[B], "0 1 2 1 3 1 2 1", 0.5, low=55, vel=0.4, gate=1.5)
          + chord_pattern(sec["intro"], "0+1+2 - - - - - - -", 0.5, low=55, vel=0.35)
          + chord_pattern(sec[CODA], "B^ 0 1 2 3 2 1 0", 0.5, low=52, vel=0.4, gate=1.4))
    walk = chord_pattern(sec[B] + sec[A2], "B - F - B^ - F -", 0.5, low=40, vel=0.7, gate=0.6)
    pad = chord_pattern(sec[B] + sec[CODA], "0+1+2+3 - - -", 1.0, low=52, vel=0.45)

    ticks = []
    for bar in list(range(B, A2 + 8)):
        ticks += hits(".... x... .... o...", beat(bar), 0.25, pitch=84, vel=0.55)
        ticks += hits(".... .... .... ..-.", beat(bar), 0.25, pitch=79, vel=0.55)
    tocks = []
    for bar in list(range(B, A2 + 8)):
        tocks += hits("x... .... o... ....", beat(bar), 0.25, pitch=77, vel=0.5)
    shaker = []
    for bar in range(A2, A2 + 8):
        shaker += hits("..o. ..o. ..o. ..o-", beat(bar), 0.25, vel=0.5)

    box = (seq(BOX_INTRO, 0, BAR, vel=0.7) + seq(BOX_A, beat(A), BAR, vel=0.75)
           + seq(BOX_A2, beat(A2), BAR, vel=0.6) + seq(BOX_CODA, beat(CODA), BAR, vel=0.5))
    clarinet = seq(CLAR_B, beat(B), BAR, vel=0.75) + seq(CLAR_A2, beat(A2), BAR, vel=0.8)
    piano_tune = seq(PIANO_CODA, beat(CODA), BAR, vel=0.65)
    kit = ins.kit()

    tracks = [
        Track("box", ins.music_box(), box, gain_db=-9, pan=0.2, send=0.4, spread=0.15),
        Track("piano_lh", ins.soft_piano(), lh, gain_db=-7, pan=-0.15, send=0.3),
        Track("piano_rh", ins.soft_piano(), rh + piano_tune, gain_db=-9, pan=0.1, send=0.3),
        Track("clarinet", ins.clarinet(), clarinet, gain_db=-10, pan=-0.2, send=0.32),
        Track("walk", ins.pizzicato(), walk, gain_db=-6, pan=-0.05, send=0.15),
        Track("pad", ins.strings(cutoff=1500.0, attack=0.5, release=0.8), pad, gain_db=-19,
              send=0.4, humanize=0.0),
        Track("tick", kit["block"], ticks, gain_db=-11, pan=0.35, send=0.2),
        Track("tock", kit["block"], tocks, gain_db=-11, pan=-0.3, send=0.2),
        Track("shaker", kit["shaker"], shaker, gain_db=-9, pan=0.45, send=0.15),
    ]
    return Song("tutorial003", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=2.6, rt60=1.8, predelay=0.02, damping=0.6, seed=37),
                wet_db=-6.0, serial=7003)
