"""Title screen: a wistful waltz for the marsh at dusk.

D major, 3/4 at 84 bpm.  Four bars of harp and strings open; the loop is
32 bars in four sections: A (flute tune), A' (the tune climbs, shaker and
marimba join), B (ocarina over the subdominant, strings swell) and A''
(flute with ocarina harmony, everything in).  The intro and the loop both
end on A7, so the way into the loop is the same as the way around it.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, hits, progression, seq

BPM = 84
BAR = 3
INTRO = 4
A, A2, B, A3 = (INTRO + 8 * i for i in range(4))  # first bar of each section

CHORDS = {
    "intro": "Gmaj7 | F#m7 | Em7 | A7",
    A: "D | A/C# | Bm | F#m | G | D/F# | Em7 | A7",
    A2: "D | A/C# | Bm | F#m | G | A | D | D7",
    B: "Gmaj7 | F#m7 | Em7 | D | Gmaj7 | F#m7 | Em7 | Asus4 A7",
    A3: "D | A/C# | Bm | F#m | G | D/F# | Em7 | A7",
}

TUNE_A = ("F#5:2 A5:1 | E5:3 | D5:1.5 C#5:.5 B4:1 | C#5:2 A4:1 | "
          "B4:1.5 D5:.5 G5:1 | F#5:1.5 E5:.5 D5:1 | E5:1 G5:1 B4:1 | A4:2 r:1")
TUNE_A2 = ("F#5:2 A5:1 | E5:2 C#5:1 | D5:1.5 F#5:.5 B5:1 | A5:2 F#5:1 | "
           "G5:1.5 F#5:.5 E5:1 | E5:1.5 D5:.5 C#5:1 | D5:3 | r:1 A4:1 C5:1")
TUNE_B = ("B4:1 D5:1 F#5:1 | E5:2 C#5:1 | D5:1 B4:1 G4:1 | A4:3 | "
          "B4:1 D5:1 G5:1 | A5:1.5 G5:.5 F#5:1 | G5:1 E5:1 C#5:1 | E5:2 r:1")
TUNE_A3 = ("F#5:2 A5:1 | E5:3 | D5:1.5 C#5:.5 B4:1 | C#5:2 A4:1 | "
           "B4:1.5 D5:.5 G5:1 | F#5:1.5 E5:.5 D5:1 | E5:1 G5:1 B5:1 | A5:2 r:1")
HARMONY_A3 = ("D5:2 F#5:1 | C#5:3 | B4:1.5 A4:.5 F#4:1 | A4:2 F#4:1 | "
              "G4:1.5 B4:.5 D5:1 | D5:1.5 C#5:.5 B4:1 | B4:1 E5:1 G5:1 | E5:2 r:1")
INTRO_CALL = "r:3 | r:3 | A4:1 B4:1 C#5:1 | E5:2 r:1"


def beat(bar):
    return bar * BAR


def compose():
    sections = {k: progression(v, BAR, beat(0 if k == "intro" else k)) for k, v in CHORDS.items()}
    everything = [c for k in ("intro", A, A2, B, A3) for c in sections[k]]
    loop = [c for k in (A, A2, B, A3) for c in sections[k]]

    harp_hi = chord_pattern(everything, ". 0 1 2 3 1", 0.5, low=57, vel=0.55,
                            accents=[1, 0.9, 0.8, 1.0, 0.85, 0.75])
    harp_lo = chord_pattern(everything, "B - - - - -", 0.5, low=38, vel=0.7)
    pad = chord_pattern(everything, "0+1+2 -", 1.5, low=54, vel=0.5)
    cello = chord_pattern(sections[B] + sections[A3], "B -", 1.5, low=38, vel=0.55)
    marimba_bass = chord_pattern(sections[A2] + sections[B] + sections[A3], "B . . . . .", 0.5,
                                 low=43, vel=0.75, gate=0.9)
    marimba_pah = chord_pattern(sections[A2] + sections[A3], ". . 1+2 . 1+2 .", 0.5, low=55,
                                vel=0.45, gate=0.8)
    shaker = []
    for bar in list(range(A2, B)) + list(range(A3, A3 + 8)):
        shaker += hits("x o - o - o", beat(bar), 0.5, vel=0.5)
    for bar in range(B + 4, B + 8):
        shaker += hits("o . - . - .", beat(bar), 0.5, vel=0.5)

    flute = (seq(TUNE_A, beat(A), BAR, vel=0.75) + seq(TUNE_A2, beat(A2), BAR, vel=0.8)
             + seq(TUNE_A3, beat(A3), BAR, vel=0.82))
    ocarina = (seq(INTRO_CALL, 0, BAR, vel=0.6) + seq(TUNE_B, beat(B), BAR, vel=0.78)
               + seq(HARMONY_A3, beat(A3), BAR, vel=0.62))
    sparkle = (seq("A6:1.5 F#6:1.5 | r:3", beat(A2), BAR, vel=0.35)
               + seq("B6:1.5 G6:1.5 | r:3", beat(A3 + 4), BAR, vel=0.35)
               + seq("r:3 | F#6:1 E6:1 C#6:1", beat(B + 6), BAR, vel=0.3))
    kit = ins.kit()

    tracks = [
        Track("harp_hi", ins.harp(), harp_hi, gain_db=-6, pan=0.25, send=0.35, spread=0.15),
        Track("harp_lo", ins.harp(), harp_lo, gain_db=-7, pan=-0.1, send=0.3),
        Track("pad", ins.strings(cutoff=1800.0, attack=0.5, release=0.9), pad, gain_db=-15,
              pan=0.0, send=0.45, humanize=0.0),
        Track("cello", ins.strings(cutoff=900.0, attack=0.3, release=0.8), cello, gain_db=-12,
              pan=-0.2, send=0.3, humanize=0.0),
        Track("marimba_bass", ins.marimba(), marimba_bass, gain_db=-7, pan=-0.15, send=0.2),
        Track("marimba_pah", ins.marimba(), marimba_pah, gain_db=-12, pan=0.3, send=0.25,
              spread=0.2),
        Track("shaker", kit["shaker"], shaker, gain_db=-8, pan=0.4, send=0.15, humanize=0.004),
        Track("flute", ins.flute(), flute, gain_db=-6, pan=-0.05, send=0.35),
        Track("ocarina", ins.ocarina(), ocarina, gain_db=-7, pan=-0.25, send=0.35),
        Track("sparkle", ins.glockenspiel(), sparkle, gain_db=-13, pan=0.45, send=0.6),
    ]
    return Song("title000", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=32,
                reverb=dict(seconds=3.0, rt60=2.2, predelay=0.02, damping=0.6, seed=11),
                wet_db=-5.0, serial=7001)
