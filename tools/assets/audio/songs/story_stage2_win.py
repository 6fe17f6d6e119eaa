"""After Wisp Hollow: the pool stills, the shades melt away, the wisps light
the way home.

Played once under the second win story.  D minor through F major to a warm
D major, 4/4 at 72 bpm, so one bar is 3.33 s (200 of the story's frames)
and a beat is 50 frames:

  bar  0   0.0 s  the still pool: a low drone, thin high strings, cold
                  single celesta notes, the harp barely moving
  bar  2   6.7 s  the shades melt: the harmony warms (G minor, B flat, C)
                  and a celesta run rises with each shade that goes
  bar  4  13.3 s  the wisps kindle: one glockenspiel note per wisp, on the
                  beats they light (17 to 23), climbing F major
  bar  5  16.7 s  the walk home: pizzicato steps and a shaker, the
                  clarinet's tune over them
  bar  8  26.7 s  home in sight: warm strings and the flute, turning
                  through B flat and A7 towards D
  bar 10  33.3 s  "Home at Last": D major, a harp roll, bells and a soft
                  cymbal, left to ring

The story fades it out over its last second (37.3 s); the piece ends at
about 38.7 s.
"""

from .. import instruments as ins
from ..music import Song, Track
from ..sequencer import chord_pattern, hits, note, progression, seq
from .story_qeuCall import arp, roll

BPM = 72
BAR = 4
STILL, MELT, KINDLE, WALK, FOLLOW, HOME, TITLE = 0, 2, 4, 5, 6, 8, 10

# where the story's parts begin, in seconds (win_stories.STAGE2_PARTS x its bar)
CUES = {"still": (STILL, 0.0), "melt": (MELT, 6.67), "kindle": (KINDLE, 13.33),
        "walk": (WALK, 16.67), "follow": (FOLLOW, 20.0), "home": (HOME, 26.67),
        "title": (TITLE, 33.33)}
MELTS = (8.6, 10.2, 11.8)  # beats where the shades melt (their frames / 50)
WISP_BEATS = tuple(range(17, 24))  # beats where the wisps kindle
WISP_BELLS = "A5 C6 F6 E6 G6 F6 A6"

CHORDS = "Dm | Gm/D | Gm | Bb C | F | C/E Dm | Bb F/A | Gm7 C7 | F Dm | Bb A7 | D"


def beat(bar):
    return bar * BAR


def bars(prog, first, last):
    """The chords of a progression from bar first up to (not including) bar last."""
    return [c for c in prog if beat(first) <= c[0] < beat(last)]


def compose():
    prog = progression(CHORDS, BAR)

    # ---- the still pool: drone, thin strings, cold celesta
    drone = seq("D2+A2:8@0.7", beat(STILL))
    celesta = seq("r:1 E6:1@0.35 r:1 D6:1 | r:2 A5:1@0.3 r:1", beat(STILL), BAR)
    for b in MELTS:
        celesta += roll("D6 F6 G6 A6 C7 D7", b, 0.12, 0.32, ring=1.2)
    celesta += seq("D7:2@0.4", beat(TITLE) + 0.25)

    # ---- harp: barely moving at first, arpeggios from the melting on, a roll at the end
    harp = (arp("D3 A3 E4 F4 A4 D5", beat(STILL), 4, 0.38, step=1.0)
            + arp("D3 G3 D4 Bb4 D5 G5", beat(STILL + 1), 4, 0.4, step=1.0))
    harp += chord_pattern(bars(prog, MELT, TITLE), "B 0 1 2 3 2 1 0", 0.5, low=50, vel=0.44)
    harp += roll("D2 A2 D3 F#3 A3 D4 F#4 A4 D5 F#5", beat(TITLE), 0.09, 0.5)
    harp_bass = seq("D2:4@0.45 | D2:4 | G1:4@0.5 | Bb1:2 C2:2 | F1:4@0.55 | E2:2 D2:2 | "
                    "Bb1:2 A1:2 | G1:2 C2:2 | F1:2 D2:2 | Bb1:2 A1:2 | D2:4@0.6", 0, BAR)

    # ---- strings: thin and cold, then warming into home
    low = ("D2+A2:4@0.35 | D2+G2+Bb2:4@0.38 | G1+D2+Bb2:4@0.45 | Bb1+F2+D3:2 C2+G2+E3:2 | "
           "F2+C3+A3:4@0.52 | E2+C3+G3:2 D2+A2+F3:2 | Bb1+F2+D3:2 A1+F2+C3:2 | "
           "G1+D2+F3:2 C2+G2+E3:2 | F2+C3+A3:2@0.58 D2+A2+F3:2 | Bb1+F2+D3:2 A1+E2+C#3:2 | "
           "D2+A2+F#3:4@0.62")
    high = ("A4+E5:4@0.28 | Bb4+D5:4@0.3 | Bb4+D5+G5:4@0.36 | D5+F5:2 E5+G5:2 | "
            "F5+A5+C6:4@0.42 | E5+G5:2 D5+F5:2 | D5+F5:2 C5+F5:2 | Bb4+F5:2 Bb4+E5:2 | "
            "A4+C5+F5:2@0.5 A4+D5+F5:2 | Bb4+D5+F5:2 A4+C#5+E5:2 | F#4+A4+D5:4@0.55")
    strings_low = seq(low, 0, BAR)
    strings_high = seq(high, 0, BAR)

    # ---- the wisps' bells, one on each beat a wisp lights
    glock = [n for b, name in zip(WISP_BEATS, WISP_BELLS.split())
             for n in seq(name + ":1@0.6", b)]
    glock += seq("A6+D7+F#7:2@0.55", beat(TITLE))

    # ---- the walk home: pizzicato steps, the clarinet's tune, the flute in sight of home
    pizz = seq("E2:1@0.6 G2:1 D2:1 F2:1 | Bb2:1 D3:1 A2:1 C3:1 | G2:1 Bb2:1 C3:1 E3:1 | "
               "F2:1 A2:1 D3:1 A2:1", beat(WALK), BAR)
    clarinet = seq("D5:1.5@0.55 C5:.5 A4:1 F4:1 | G4:1.5 E4:.5 C5:2", beat(FOLLOW), BAR)
    flute = (seq("F5:1.5@0.45 A5:.5 E5:2 | D5:4", beat(MELT), BAR)
             + seq("A5:1.5@0.62 C6:.5 G5:1.5 F5:.5 | F5:1 D5:1 E5:1.5 C#5:.5", beat(HOME), BAR)
             + seq("D5:4@0.55", beat(TITLE), BAR))
    horn = seq("D4:1@0.55 F4:.5 G4:.5 A4:2", beat(HOME + 1), BAR)

    kit = ins.kit()
    shaker = []
    for bar in range(WALK + 1, HOME):
        shaker += hits("-o-o -o-o", beat(bar), 0.5, vel=0.4)
    lead_in = 2.0 * BPM / 60.0
    rush = seq("C4:1@0.55", beat(TITLE) - lead_in)
    timpani = (hits("o... .... .... ....", beat(STILL), 0.25, pitch=note("D2"), vel=0.45)
               + hits("X", beat(TITLE), 1.0, pitch=note("D2"), vel=0.6))
    cymbal = seq("C4:4@0.45", beat(TITLE), BAR)

    tracks = [
        Track("drone", ins.drone(), drone, gain_db=-9, pan=0.0, send=0.3, humanize=0.0),
        Track("harp", ins.harp(), harp, gain_db=-7, pan=0.2, send=0.45, spread=0.2),
        Track("harp_bass", ins.harp(), harp_bass, gain_db=-8, pan=-0.1, send=0.35),
        Track("strings_low", ins.strings(cutoff=900.0, attack=1.0, release=1.6), strings_low,
              gain_db=-12, pan=-0.15, send=0.4, humanize=0.0),
        Track("strings_high", ins.strings(cutoff=2000.0, attack=1.1, release=1.8), strings_high,
              gain_db=-18, pan=0.15, send=0.55, humanize=0.0),
        Track("celesta", ins.celesta(), celesta, gain_db=-15, pan=0.35, send=0.6, spread=0.3),
        Track("glock", ins.glockenspiel(), glock, gain_db=-14, pan=0.25, send=0.6, humanize=0.0),
        Track("pizz", ins.pizzicato(), pizz, gain_db=-6, pan=-0.05, send=0.3, humanize=0.004),
        Track("clarinet", ins.clarinet(), clarinet, gain_db=-8, pan=-0.3, send=0.35),
        Track("flute", ins.night_flute(), flute, gain_db=-6, pan=-0.1, send=0.45, lowpass=7000.0),
        Track("horn", ins.horn(), horn, gain_db=-9, pan=-0.2, send=0.45, humanize=0.0),
        Track("shaker", kit["shaker"], shaker, gain_db=-10, pan=0.35, send=0.2, humanize=0.004),
        Track("rush", ins.swell(2.0), rush, gain_db=-10, pan=0.0, send=0.4, humanize=0.0),
        Track("timpani", kit["timpani"], timpani, gain_db=-10, pan=0.05, send=0.4),
        Track("cymbal", kit["cymbal"], cymbal, gain_db=-16, pan=0.2, send=0.4, humanize=0.0),
    ]
    return Song("story_stage2_win", BPM, BAR, tracks, tail=2.0,
                reverb=dict(seconds=3.6, rt60=2.9, predelay=0.03, damping=0.6, seed=81),
                wet_db=-4.5, serial=7010)
