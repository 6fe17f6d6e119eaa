"""A tiny text-driven sequencer: note names, keys, chords and patterns.

Times are in beats from the start of the piece; a song turns beats into
samples with its tempo.  Pitches are MIDI numbers (C4 = 60, A4 = 69).

Melody text, used by `seq`:

    "F#5:2 A5:1 | E5:3 | D5:1.5 C#5:.5 B4"

  * a token is PITCH[:DUR][@VEL]; DUR is in beats (a number or a/b), left
    out it repeats the previous one; VEL (0..1) likewise;
  * PITCH is a note name (C4, F#3, Bb5), several joined by + for a
    chord (D4+F#4+A4), or r for a rest;
  * | is a bar line.  When a meter is given, a bar line that does not
    fall on a bar boundary raises ValueError, which catches miscounted
    bars while composing.

Chord progressions, used by `progression`: "D | A/C# | Bm | Gm7 C7", one
bar between bar lines, several chords in a bar share it equally.

Chord patterns, used by `chord_pattern`, step through the chords of a
progression; see that function for the token set.
"""

import re
from dataclasses import dataclass, replace
from fractions import Fraction

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]*)(-?\d+)$")
PC_RE = re.compile(r"^([A-G])([#b]*)")
STEP = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "harmonic_minor": (0, 2, 3, 5, 7, 8, 11),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "mixolydian": (0, 2, 4, 5, 7, 9, 10),
    "lydian": (0, 2, 4, 6, 7, 9, 11),
    "pentatonic": (0, 2, 4, 7, 9),
    "minor_pentatonic": (0, 3, 5, 7, 10),
}

CHORDS = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "dim": (0, 3, 6),
    "aug": (0, 4, 8),
    "sus2": (0, 2, 7),
    "sus4": (0, 5, 7),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "m7b5": (0, 3, 6, 10),
    "dim7": (0, 3, 6, 9),
    "7sus4": (0, 5, 7, 10),
    "add9": (0, 2, 4, 7),
    "madd9": (0, 2, 3, 7),
    "9": (0, 4, 7, 10, 14),
    "maj9": (0, 4, 7, 11, 14),
    "m9": (0, 3, 7, 10, 14),
}


def pitch_class(name):
    m = PC_RE.match(name)
    if not m:
        raise ValueError(f"bad pitch class {name!r}")
    return (STEP[m.group(1)] + m.group(2).count("#") - m.group(2).count("b")) % 12


def note(name):
    """Note name to MIDI number: note('C4') == 60, note('Bb3') == 58."""
    m = NOTE_RE.match(name.strip())
    if not m:
        raise ValueError(f"bad note name {name!r}")
    letter, accidentals, octave = m.groups()
    semis = STEP[letter.upper()] + accidentals.count("#") - accidentals.count("b")
    return 12 * (int(octave) + 1) + semis


@dataclass(frozen=True)
class Note:
    start: float  # beats from the start of the piece
    dur: float  # beats the note is held
    pitch: float  # MIDI number
    vel: float = 0.8


def shift(notes, beats=0.0, semitones=0, vel_scale=1.0):
    """Move notes in time and/or pitch, optionally scaling velocity."""
    return [
        replace(n, start=n.start + beats, pitch=n.pitch + semitones, vel=n.vel * vel_scale)
        for n in notes
    ]


class Key:
    """A tonic and a scale; degree(1) is the tonic."""

    def __init__(self, tonic, mode="major"):
        self.tonic = pitch_class(tonic)
        self.steps = SCALES[mode]

    def degree(self, d, octave=4):
        """Scale degree d (1-based, may run past the octave or below 1)."""
        size = len(self.steps)
        idx = d - 1
        octs, pos = divmod(idx, size)
        return 12 * (octave + 1 + octs) + self.tonic + self.steps[pos]


class Chord:
    """A chord symbol such as 'F#m7', 'Bbmaj7', 'A/C#' or 'Gsus4'."""

    def __init__(self, symbol):
        self.symbol = symbol
        body, _, bass = symbol.partition("/")
        m = PC_RE.match(body)
        if not m:
            raise ValueError(f"bad chord {symbol!r}")
        quality = body[m.end() :]
        if quality not in CHORDS:
            raise ValueError(f"unknown chord quality {quality!r} in {symbol!r}")
        self.root = pitch_class(body)
        self.intervals = CHORDS[quality]
        self.bass = pitch_class(bass) if bass else self.root
        self.classes = sorted({(self.root + i) % 12 for i in self.intervals})

    def __repr__(self):
        return f"Chord({self.symbol!r})"

    def tones(self, low, count):
        """The first `count` chord tones at or above MIDI `low`, ascending."""
        out = []
        p = int(low)
        while len(out) < count:
            if p % 12 in self.classes:
                out.append(p)
            p += 1
        return out

    def lowest(self, pc, low):
        return int(low) + (pc - int(low)) % 12

    def bass_note(self, low):
        return self.lowest(self.bass, low)

    def root_note(self, low):
        return self.lowest(self.root, low)


def _number(text):
    return float(Fraction(text))


def seq(text, start=0.0, meter=None, vel=0.8, transpose=0):
    """Parse melody text (see module doc) into Notes starting at `start`."""
    notes = []
    pos = 0.0
    dur = 1.0
    for token in text.split():
        if token == "|":
            if meter and abs(pos / meter - round(pos / meter)) > 1e-6:
                raise ValueError(f"bar line at beat {pos} is not on a bar boundary in {text!r}")
            continue
        pitch_text, _, rest = token.partition(":")
        if "@" in pitch_text:
            pitch_text, _, vtxt = pitch_text.partition("@")
            vel = float(vtxt)
        if rest:
            dtxt, _, vtxt = rest.partition("@")
            dur = _number(dtxt)
            if vtxt:
                vel = float(vtxt)
        if pitch_text.lower() != "r":
            for name in pitch_text.split("+"):
                notes.append(Note(start + pos, dur, note(name) + transpose, vel))
        pos += dur
    if meter and abs(pos / meter - round(pos / meter)) > 1e-6:
        raise ValueError(f"melody ends at beat {pos}, not on a bar boundary: {text!r}")
    return notes


def progression(text, bar_beats, start=0.0):
    """Chord text -> list of (start_beat, length_beats, Chord)."""
    out = []
    for i, bar in enumerate(text.split("|")):
        symbols = bar.split()
        if not symbols:
            raise ValueError(f"empty bar {i} in {text!r}")
        each = bar_beats / len(symbols)
        for j, sym in enumerate(symbols):
            out.append((start + i * bar_beats + j * each, each, Chord(sym)))
    return out


def chord_pattern(prog, pattern, step, low, vel=0.7, gate=1.0, accents=None):
    """Play a rhythmic pattern through each chord of a progression.

    pattern tokens, one per step (repeated to fill each chord's length):
      N      chord tone N (0-based) of chord.tones(low, ...)
      B      the bass note (slash bass if any) at or above low
      R      the root at or above low;  F  the fifth above that root
      ^      suffix: an octave higher (R^, B^, 2^)
      X+Y    several of the above together (e.g. 1+2+3)
      -      hold the previous step's notes one step longer
      .      rest
    gate scales each note's length (1 = legato to the next step).
    accents, if given, is a list of velocity multipliers per step.
    """
    tokens = pattern.split()
    notes = []
    for chord_start, length, chord in prog:
        steps = int(round(length / step))
        pending = []  # notes of the current step, extended by '-'
        tones = chord.tones(low, 8)
        for s in range(steps):
            tok = tokens[s % len(tokens)]
            if tok == "-":
                pending = [replace(n, dur=n.dur + step) for n in pending]
                continue
            notes.extend(pending)
            pending = []
            if tok == ".":
                continue
            acc = accents[s % len(accents)] if accents else 1.0
            for part in tok.split("+"):
                if not part:
                    continue
                up = 12 if part.endswith("^") else 0
                part = part.rstrip("^")
                if part == "B":
                    p = chord.bass_note(low)
                elif part == "R":
                    p = chord.root_note(low)
                elif part == "F":
                    p = chord.root_note(low) + 7
                else:
                    p = tones[int(part)]
                pending.append(Note(chord_start + s * step, step, p + up, vel * acc))
        notes.extend(pending)
    return [replace(n, dur=n.dur * gate) for n in notes]


def hits(pattern, start, step, pitch=60, vel=0.8):
    """Drum-style pattern: X loud, x normal, o soft, - ghost, . rest.

    Spaces and | are ignored, so "x..x ..x. | x..x ..xx" reads like a grid.
    """
    level = {"X": 1.0, "x": 0.75, "o": 0.5, "-": 0.3}
    notes = []
    pos = 0
    for ch in pattern:
        if ch in " |":
            continue
        if ch in level:
            notes.append(Note(start + pos * step, step, pitch, vel * level[ch]))
        elif ch != ".":
            raise ValueError(f"bad hit {ch!r} in {pattern!r}")
        pos += 1
    return notes


def groove(kit_notes, pattern, bars, bar_beats, pitches=None, vel=0.8):
    """Lay a drum bar (piece name -> hits line of sixteenths) on each bar of `bars`, adding the
    notes to kit_notes[piece]; a piece sounds at its pitch in `pitches`, else 60."""
    pitches = pitches or {}
    for bar in bars:
        for piece, line in pattern.items():
            kit_notes.setdefault(piece, []).extend(
                hits(line, bar * bar_beats, 0.25, pitch=pitches.get(piece, 60), vel=vel))


def repeat(notes, times, every):
    """Repeat a phrase `times` times, `every` beats apart."""
    out = []
    for i in range(times):
        out.extend(shift(notes, i * every))
    return out
