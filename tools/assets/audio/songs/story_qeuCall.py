"""The opening story: a night on the fen, two friends, a giant, and dawn.

D minor turning to D major, 4/4 at 75 bpm, so one bar is 3.2 s and the
sections fall where the illustrated story turns its pages:

  bar  0   0.0 s  night: low strings swell in, the harp starts to turn
  bar  1   3.2 s  the night motif on a breathy flute (F-A-E, degrees 3-5-2)
  bar  2   6.4 s  vorsk appears: a cymbal rush into F major, harp glissando,
                  glockenspiel and celesta glitter, the ocarina darts about
  bar  4  12.8 s  tavik walks in: pizzicato steps, the clarinet takes the motif
  bar  6  19.2 s  the fen giant stirs: drone on D, horns, soft timpani,
                  the harmony sinks from D minor to E flat over D
  bar  8  25.6 s  hope: D major, the motif (the title waltz's opening
                  F#-A-E) on flute with the clarinet beside it
  bar 10  32.0 s  the title card: a cadence on D with a harp roll and bells
  bar 11  35.2 s  coda: G minor over D, the ocarina echoes the motif, and
                  D minor again, the same as bar 0

The story fades the music out from about 32.5 s.  Should it run on, the
loop goes back to bar 1, the start of the calm night: bar 12 is written
like the intro's bar 0, so the way round the loop sounds like the way in.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import Note, chord_pattern, hits, note, progression, seq

BPM = 75
BAR = 4
INTRO = 1
NIGHT, VORSK, TAVIK, GIANT, HOPE, TITLE, CODA = 1, 2, 4, 6, 8, 10, 11
LOOP_BARS = 12  # bars 1..12

# where the story's pictures change, in seconds (checked against the bars above)
CUES = {"vorsk": (VORSK, 6.5), "tavik": (TAVIK, 13.0), "giant": (GIANT, 19.0),
        "hope": (HOPE, 26.0), "title": (TITLE, 32.0)}

CHORDS = ("Dmadd9 | Bbmaj7 | F | Bb C7sus4 | F C/E | Bb A7 | Dm | Eb/D | "
          "D A/C# | G A7 | D | Gm/D | Dmadd9")

# Harp arpeggio voicings, bass first, one per bar (two for two-chord bars).
HARP_NIGHT = {0: "D3 A3 E4 F4 A4 D5", 1: "Bb2 F3 D4 F4 A4 D5",
              11: "D3 G3 D4 Bb4 D5 G5", 12: "D3 A3 E4 F4 A4 D5"}
HARP_HOPE = {8: ("D3 A3 D4 F#4 A4 D5", "C#3 A3 E4 A4 C#5 E5"),
             9: ("G2 D3 B3 D4 G4 B4", "A2 E3 G3 C#4 E4 A4")}
ARP = (0, 1, 2, 3, 4, 5, 4, 2)  # eighth notes: up the chord and half way down


def beat(bar):
    return bar * BAR


def arp(voicing, start, length, vel, order=ARP, step=0.5):
    """Eighth-note arpeggio through a written-out voicing."""
    tones = [note(n) for n in voicing.split()]
    count = int(round(length / step))
    return [Note(start + i * step, step, tones[order[i % len(order)]], vel) for i in range(count)]


def roll(names, start, step, vel, ring=2.0):
    """Notes struck one after another and left to ring: a harp roll or glissando."""
    return [Note(start + i * step, ring, note(n), vel) for i, n in enumerate(names.split())]


def compose():
    prog = progression(CHORDS, BAR)

    # ---- harp: slow arpeggios at night and at dawn, a glissando for vorsk
    harp = []
    for bar, voicing in HARP_NIGHT.items():
        vel = 0.45 if bar in (0, 12) else 0.5
        harp += arp(voicing, beat(bar), 4, vel)
    for bar, (first, second) in HARP_HOPE.items():
        harp += arp(first, beat(bar), 2, 0.55) + arp(second, beat(bar) + 2, 2, 0.55)
    harp += roll("F3 G3 A3 C4 D4 F4 G4 A4 C5 D5 F5 G5 A5 C6", beat(VORSK), 0.0625, 0.38, ring=1.5)
    harp += roll("D2 A2 D3 F#3 A3 D4 F#4 A4 D5", beat(TITLE), 0.09, 0.48)
    # tavik's walk: offbeat plucks between the pizzicato steps
    harp += chord_pattern(prog[5:9], ". 0 . 1 . 2 . 1", 0.5, low=60, vel=0.42, gate=0.9)

    harp_bass = seq("D2:4@0.5 | Bb1:4@0.55 | F2:4@0.6 | Bb1:2 C2:2 | r:4 | r:4 | "
                    "r:4 | r:4 | D2:2@0.6 C#2:2 | G1:2 A1:2 | r:4 | D2:4@0.5 | D2:4@0.45", 0, BAR)

    # ---- strings
    low = ("D2+A2+F3:4@0.45 | Bb1+F2+D3:4@0.5 | F2+C3+A3:4@0.55 | Bb1+F2+D3:2 C2+G2+Bb2:2 | "
           "F2+C3:2@0.5 E2+C3:2 | Bb1+F2:2 A1+E2:2 | r:4 | r:4 | "
           "D2+A2+F#3:2@0.6 C#2+A2+E3:2 | G2+D3+B3:2 A2+E3+C#4:2 | D2+A2+F#3:4@0.55 | "
           "D2+Bb2+G3:4@0.45 | D2+A2+F3:4@0.42")
    high = ("E4+A4:4@0.4 | D4+A4:4@0.45 | A4+C5+G5:4@0.55 | Bb4+D5+F5:2 Bb4+C5+G5:2 | "
            "A4+C5:2@0.4 G4+C5:2 | F4+Bb4+D5:2 E4+G4+C#5:2 | r:4 | r:4 | "
            "F#4+A4+D5:2@0.55 E4+A4+C#5:2 | D4+G4+B4:2 E4+G4+C#5:2 | F#4+A4+D5:4@0.55 | "
            "Bb4+D5:4@0.4 | E4+A4:4@0.38")
    strings_low = seq(low, 0, BAR)
    strings_high = seq(high, 0, BAR)
    # the giant: darker chords swelling over the drone, the second bar louder
    dark = seq("D3+F3+A3:4@0.55 | Eb3+G3+Bb3:4@0.8", beat(GIANT), BAR)
    drone = seq("D2+A2:9@0.85", beat(GIANT) - 1)  # creeps in a beat early

    # ---- winds: the motif passed between the night, tavik and both friends
    flute = (seq("F5:1.5@0.6 A5:.5 E5:2", beat(NIGHT), BAR)
             + seq("F#5:1.5@0.72 A5:.5 E5:1.5 D5:.5 | B4:1 D5:1 C#5:1.5 E5:.5 | D5:4@0.7",
                   beat(HOPE), BAR))
    ocarina = (seq("r:1 A5:.5@0.62 C6:.5 G5:1.5 F6:.5 | E6:.5 D6:.5 C6:1 Bb5:.5 A5:.5 G5:1",
                   beat(VORSK), BAR)
               + seq("r:2 A5:.5@0.55 C#6:.5 E6:1", beat(HOPE + 1), BAR)
               + seq("Bb5:1.5@0.5 D6:.5 A5:2", beat(CODA), BAR))
    clarinet = (seq("A4:1.5@0.66 C5:.5 G4:1.5 F4:.5 | D4:1 F4:1 E4:1.5 C#4:.5", beat(TAVIK), BAR)
                + seq("D5:1.5@0.55 F#5:.5 C#5:1.5 A4:.5 | G4:1 B4:1 A4:1.5 C#5:.5 | F#4:4@0.5",
                      beat(HOPE), BAR))
    horn = seq("F3:1.5@0.55 A3:.5 E3:2 | Eb3:1.5@0.7 G3:.5 D3:2", beat(GIANT), BAR)

    # ---- walking pizzicato: tavik's steps, and again at dawn
    pizz = seq("F2:1@0.7 A2:1 E2:1 G2:1 | Bb2:1 D3:1 A2:1 C#3:1", beat(TAVIK), BAR)
    pizz += seq("D3:1@0.55 A2:1 C#3:1 A2:1 | G2:1 B2:1 A2:1 C#3:1", beat(HOPE), BAR)

    # ---- glitter: vorsk's light
    celesta = chord_pattern(prog[2:5], "0 1 2 3 4 5 4 3 2 3 4 5 6 5 4 3", 0.25, low=77,
                            vel=0.42, gate=1.0)
    celesta += seq("A6:.5@0.35 C7:.5", beat(TAVIK + 1) + 3)
    celesta += seq("D7:2@0.4", beat(TITLE) + 0.25)
    glock = seq("F6+A6+C7:2@0.7", beat(VORSK)) + seq("D6+F#6+A6:2@0.6", beat(TITLE))

    # ---- percussion: the rush into vorsk, the giant's footfalls, a soft cymbal at dawn
    kit = ins.kit()
    lead_in = 2.0 * BPM / 60.0  # the rush peaks 2 s after it starts
    rush = seq("C4:1@0.8", beat(VORSK) - lead_in) + seq("C4:1@0.55", beat(HOPE) - lead_in)
    timpani = (hits("o... .... o... ..-.", beat(GIANT), 0.25, pitch=note("D2"), vel=0.7)
               + hits("x... .... x... xoxX", beat(GIANT + 1), 0.25, pitch=note("D2"), vel=0.7)
               + hits("o", beat(HOPE), 1.0, pitch=note("D2"), vel=0.6)
               + hits("x", beat(TITLE), 1.0, pitch=note("D2"), vel=0.6))
    cymbal = seq("C4:4@0.45", beat(TITLE), BAR)
    shaker = []
    for bar in (TAVIK, TAVIK + 1):
        shaker += hits("-o-o -o-o", beat(bar), 0.5, vel=0.45)

    tracks = [
        Track("harp", ins.harp(), harp, gain_db=-7, pan=0.2, send=0.4, spread=0.2),
        Track("harp_bass", ins.harp(), harp_bass, gain_db=-7, pan=-0.1, send=0.35),
        Track("strings_low", ins.strings(cutoff=900.0, attack=1.0, release=1.6), strings_low,
              gain_db=-12, pan=-0.15, send=0.4, humanize=0.0),
        Track("strings_high", ins.strings(cutoff=2000.0, attack=0.9, release=1.6), strings_high,
              gain_db=-18, pan=0.15, send=0.55, humanize=0.0),
        Track("dark", ins.strings(cutoff=700.0, attack=2.0, release=1.2), dark, gain_db=-11,
              pan=0.1, send=0.45, humanize=0.0),
        Track("drone", ins.drone(), drone, gain_db=-8, pan=0.0, send=0.3, humanize=0.0),
        Track("horn", ins.horn(), horn, gain_db=-9, pan=-0.25, send=0.45, humanize=0.0),
        Track("flute", ins.night_flute(), flute, gain_db=-6, pan=-0.1, send=0.4, lowpass=7000.0),
        Track("ocarina", ins.ocarina(), ocarina, gain_db=-7, pan=0.3, send=0.45),
        Track("clarinet", ins.clarinet(), clarinet, gain_db=-8, pan=-0.3, send=0.35),
        Track("pizz", ins.pizzicato(), pizz, gain_db=-6, pan=-0.05, send=0.25, humanize=0.004),
        Track("celesta", ins.celesta(), celesta, gain_db=-16, pan=0.35, send=0.55, spread=0.3),
        Track("glock", ins.glockenspiel(), glock, gain_db=-15, pan=0.3, send=0.6, humanize=0.0),
        Track("rush", ins.swell(2.0), rush, gain_db=-8, pan=0.0, send=0.4, humanize=0.0),
        Track("timpani", kit["timpani"], timpani, gain_db=-9, pan=0.05, send=0.4),
        Track("cymbal", kit["cymbal"], cymbal, gain_db=-15, pan=0.2, send=0.4, humanize=0.0),
        Track("shaker", kit["shaker"], shaker, gain_db=-9, pan=0.35, send=0.2, humanize=0.004),
    ]
    return Song("story_qeuCall", BPM, BAR, tracks, intro_bars=INTRO, loop_bars=LOOP_BARS,
                reverb=dict(seconds=3.6, rt60=2.8, predelay=0.025, damping=0.6, seed=61),
                wet_db=-4.5, serial=7006)
