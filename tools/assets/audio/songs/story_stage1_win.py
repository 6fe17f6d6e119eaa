"""After the Reed Maze: the night ends in a dawn, and the wisps beckon onward.

Played once under the first win story.  D minor turning to D major, 4/4 at
80 bpm, so one bar is 3.0 s (180 of the story's frames) and each part of
the story starts on a bar line:

  bar  0   0.0 s  night in the maze: low strings and a slow harp; the
                  opening's night motif (F-A-E) on the breathy flute while
                  the reeds part
  bar  2   6.0 s  the eels sink: pizzicato falling away, a low clarinet,
                  the harp stepping down
  bar  4  12.0 s  dawn: a swell into D major, strings rising, the motif in
                  major (F#-A-E) on the flute, glockenspiel at sunrise
  bar  6  18.0 s  rest: a harp lullaby under the clarinet
  bar  8  24.0 s  the wisps gather: celesta and ocarina, the harmony drifts
                  to E minor and hangs on A
  bar 10  30.0 s  "Onward to Wisp Hollow": a horn call over D major, a harp
                  roll, bells and timpani, left to ring

The story fades it out over its last second (34 s); the piece ends at
about 35 s.  CUES lists the story's parts so a test can keep the two in
step.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, hits, note, progression, seq
from .story_qeuCall import arp, roll

BPM = 80
BAR = 4
REEDS, EELS, DAWN, REST, WISPS, TITLE = 0, 2, 4, 6, 8, 10

# where the story's parts begin, in seconds (win_stories.STAGE1_PARTS x its bar)
CUES = {"reeds": (REEDS, 0.0), "eels": (EELS, 6.0), "dawn": (DAWN, 12.0), "rest": (REST, 18.0),
        "wisps": (WISPS, 24.0), "title": (TITLE, 30.0)}

CHORDS = ("Dm | Bbmaj7 | Gm | A7sus4 A7 | D | G A | Bm G | D/A A7 | Em7 | Gmaj7 A7sus4 | D")


def beat(bar):
    return bar * BAR


def bars(prog, first, last):
    """The chords of a progression from bar first up to (not including) bar last."""
    return [c for c in prog if beat(first) <= c[0] < beat(last)]


def compose():
    prog = progression(CHORDS, BAR)

    # ---- harp: slow night arpeggios, stepping down for the eels, a lullaby at rest
    harp = (arp("D3 A3 E4 F4 A4 D5", beat(REEDS), 4, 0.45)
            + arp("Bb2 F3 D4 F4 A4 D5", beat(REEDS + 1), 4, 0.48)
            + arp("G2 D3 Bb3 D4 G4 Bb4", beat(EELS), 4, 0.5, order=(5, 4, 3, 2, 1, 0, 1, 2))
            + arp("A2 E3 D4 E4 A4 D5", beat(EELS + 1), 2, 0.5, order=(5, 4, 3, 2, 1, 0, 1, 2))
            + arp("A2 E3 C#4 E4 G4 C#5", beat(EELS + 1) + 2, 2, 0.5,
                  order=(5, 4, 3, 2, 1, 0, 1, 2)))
    harp += chord_pattern(bars(prog, DAWN, REST), "B 0 1 2 3 2 1 0", 0.5, low=50, vel=0.46)
    harp += chord_pattern(bars(prog, WISPS, TITLE), "B . 1 . 2 . 3 .", 0.5, low=47, vel=0.38)
    for bar, first, second in ((REST, "B2 F#3 D4 F#4 B4 D5", "G2 D3 B3 D4 G4 B4"),
                               (REST + 1, "A2 D3 A3 D4 F#4 A4", "A2 E3 G3 C#4 E4 A4")):
        harp += arp(first, beat(bar), 2, 0.42) + arp(second, beat(bar) + 2, 2, 0.42)
    harp += roll("D2 A2 D3 F#3 A3 D4 F#4 A4 D5 F#5", beat(TITLE), 0.08, 0.5)
    harp_bass = seq("D2:4@0.5 | Bb1:4 | G1:4@0.55 | A1:4 | D2:2@0.6 A1:2 | G1:2 A1:2 | "
                    "B1:2@0.5 G1:2 | A1:4 | E2:4@0.45 | G1:2 A1:2 | D2:4@0.6", 0, BAR)

    # ---- strings: the night chords, the swell into dawn, the held final chord
    low = ("D2+A2+F3:4@0.42 | Bb1+F2+D3:4@0.45 | G1+D2+Bb2:4@0.45 | A1+E2+D3:2 A1+E2+C#3:2 | "
           "D2+A2+F#3:4@0.6 | G2+D3+B3:2 A2+E3+C#4:2 | B1+F#2+D3:2@0.5 G1+D2+B2:2 | "
           "A1+D2+A2:2 A1+E2+C#3:2 | E2+B2+G3:4@0.45 | G2+D3+F#3:2 A2+D3+E3:2 | "
           "D2+A2+F#3:4@0.62")
    high = ("F4+A4:4@0.35 | F4+A4+D5:4@0.38 | Bb4+D5:4@0.4 | D5+E5:2 C#5+E5:2 | "
            "F#4+A4+D5:4@0.58 | G4+B4+D5:2 A4+C#5+E5:2 | F#4+B4+D5:2@0.45 G4+B4+D5:2 | "
            "F#4+A4+D5:2 G4+A4+C#5:2 | G4+B4+D5:4@0.4 | F#4+A4+D5:2 E4+A4+D5:2 | "
            "F#4+A4+D5:4@0.55")
    strings_low = seq(low, 0, BAR)
    strings_high = seq(high, 0, BAR)

    # ---- winds: the night motif at night, in major at dawn, a lullaby, the wisps' call
    flute = (seq("F5:1.5@0.55 A5:.5 E5:2 | D5:3 r:1", beat(REEDS + 1), BAR)
             + seq("F#5:1.5@0.7 A5:.5 E5:1.5 D5:.5 | B4:1 D5:1 C#5:1.5 E5:.5", beat(DAWN), BAR)
             + seq("A5:4@0.5", beat(WISPS + 1), BAR))
    clarinet = (seq("r:1 A3:1@0.55 F3:1 D3:1 | r:1 A3:1 G3:1 E3:1", beat(EELS), BAR)
                + seq("D5:1.5@0.5 C#5:.5 B4:2 | A4:1 F#4:1 E4:1.5 D4:.5", beat(REST), BAR))
    ocarina = seq("B5:.5@0.5 D6:.5 E6:1 r:2 | r:1 D6:.5 B5:.5 A5:2", beat(WISPS), BAR)
    horn = seq("A3:1@0.65 D4:.5 E4:.5 F#4:2 | A4:4@0.6", beat(TITLE - 1), BAR)

    # ---- the eels' pizzicato, slipping down
    pizz = (seq("A3:.5@0.6 F3:.5 D3:.5 A2:.5 r:2 | G3:.5 D3:.5 A2:.5 E2:.5 r:2", beat(EELS), BAR)
            + seq("r:2 E3:.5@0.5 C#3:.5 A2:.5 E2:.5", beat(EELS + 1), BAR))

    # ---- glitter: sunrise and the wisps
    glock = (seq("F#6+A6+D7:2@0.55", beat(DAWN) + 5)
             + seq("A6+D7+F#7:2@0.55", beat(TITLE)))
    celesta = chord_pattern(bars(prog, WISPS, TITLE), "0 1 2 3 4 3 2 1", 0.5, low=74, vel=0.4,
                            gate=1.0)
    celesta += seq("D7:2@0.4", beat(TITLE) + 0.25)

    # ---- percussion: the swell into dawn, timpani for the call, a soft cymbal
    kit = ins.kit()
    lead_in = 2.0 * BPM / 60.0  # the rush peaks 2 s after it starts
    rush = seq("C4:1@0.7", beat(DAWN) - lead_in) + seq("C4:1@0.6", beat(TITLE) - lead_in)
    timpani = (hits("o... .... .... ....", beat(EELS), 0.25, pitch=note("D2"), vel=0.5)
               + hits("x... ..o. x... xoxX", beat(TITLE - 1), 0.25, pitch=note("A1"), vel=0.6)
               + hits("X", beat(TITLE), 1.0, pitch=note("D2"), vel=0.7))
    cymbal = seq("C4:4@0.4", beat(DAWN), BAR) + seq("C4:4@0.5", beat(TITLE), BAR)

    tracks = [
        Track("harp", ins.harp(), harp, gain_db=-7, pan=0.2, send=0.4, spread=0.2),
        Track("harp_bass", ins.harp(), harp_bass, gain_db=-8, pan=-0.1, send=0.35),
        Track("strings_low", ins.strings(cutoff=900.0, attack=1.0, release=1.6), strings_low,
              gain_db=-12, pan=-0.15, send=0.4, humanize=0.0),
        Track("strings_high", ins.strings(cutoff=2000.0, attack=0.9, release=1.6), strings_high,
              gain_db=-18, pan=0.15, send=0.55, humanize=0.0),
        Track("flute", ins.night_flute(), flute, gain_db=-6, pan=-0.1, send=0.4, lowpass=7000.0),
        Track("clarinet", ins.clarinet(), clarinet, gain_db=-8, pan=-0.3, send=0.35),
        Track("ocarina", ins.ocarina(), ocarina, gain_db=-8, pan=0.3, send=0.5),
        Track("horn", ins.horn(), horn, gain_db=-8, pan=-0.2, send=0.45, humanize=0.0),
        Track("pizz", ins.pizzicato(), pizz, gain_db=-6, pan=-0.05, send=0.3, humanize=0.004),
        Track("glock", ins.glockenspiel(), glock, gain_db=-15, pan=0.3, send=0.6, humanize=0.0),
        Track("celesta", ins.celesta(), celesta, gain_db=-16, pan=0.35, send=0.55, spread=0.3),
        Track("rush", ins.swell(2.0), rush, gain_db=-9, pan=0.0, send=0.4, humanize=0.0),
        Track("timpani", kit["timpani"], timpani, gain_db=-9, pan=0.05, send=0.4),
        Track("cymbal", kit["cymbal"], cymbal, gain_db=-16, pan=0.2, send=0.4, humanize=0.0),
    ]
    return Song("story_stage1_win", BPM, BAR, tracks, tail=2.0,
                reverb=dict(seconds=3.2, rt60=2.6, predelay=0.025, damping=0.6, seed=71),
                wet_db=-5.0, serial=7009)
