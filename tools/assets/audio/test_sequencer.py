import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from audio.sequencer import Chord, Key, chord_pattern, hits, note, progression, seq  # noqa: E402


class NamesTest(unittest.TestCase):
    def test_note_names(self):
        for name, midi in (("C4", 60), ("A4", 69), ("Bb3", 58), ("F#5", 78), ("C-1", 0),
                           ("B#3", 60), ("Cb4", 59), ("Ebb4", 62), ("g2", 43)):
            with self.subTest(name):
                self.assertEqual(note(name), midi)
        for bad in ("H4", "C", "4C", "C#"):
            with self.subTest(bad), self.assertRaises(ValueError):
                note(bad)

    def test_scale_degrees(self):
        d = Key("D", "major")
        b = Key("B", "minor")
        for key, degree, octave, midi in ((d, 1, 4, 62), (d, 3, 4, 66), (d, 8, 4, 74),
                                          (d, 0, 4, 61), (d, -6, 4, 50), (b, 3, 3, 62),
                                          (b, 7, 3, 69)):
            with self.subTest(degree=degree, octave=octave):
                self.assertEqual(key.degree(degree, octave), midi)

    def test_chords(self):
        for symbol, classes, bass in (("A/C#", [1, 4, 9], 1), ("F#m7", [1, 4, 6, 9], 6),
                                      ("Bbmaj7", [2, 5, 9, 10], 10), ("Gsus4", [0, 2, 7], 7),
                                      ("Cm6", [0, 3, 7, 9], 0), ("E7sus4", [2, 4, 9, 11], 4)):
            with self.subTest(symbol):
                c = Chord(symbol)
                self.assertEqual(c.classes, classes)
                self.assertEqual(c.bass, bass)
        self.assertEqual(Chord("D").tones(57, 4), [57, 62, 66, 69])
        self.assertEqual(Chord("A/C#").bass_note(36), 37)
        with self.assertRaises(ValueError):
            Chord("Cmaj13#11")


class MelodyTest(unittest.TestCase):
    def test_layout(self):
        notes = seq("E5:1.5 D5:.5 r:1 | C4+E4:1 G4:1/2 r:3/2 | A4:3@0.5", 10, meter=3)
        got = [(round(n.start, 4), n.dur, n.pitch, n.vel) for n in notes]
        self.assertEqual(got, [(10, 1.5, 76, 0.8), (11.5, 0.5, 74, 0.8), (13, 1, 60, 0.8),
                               (13, 1, 64, 0.8), (14, 0.5, 67, 0.8), (16, 3, 69, 0.5)])

    def test_miscounted_bar_is_caught(self):
        for text in ("E5:2 | D5:3", "E5:3 | D5:2"):
            with self.subTest(text), self.assertRaises(ValueError):
                seq(text, 0, meter=3)


class PatternTest(unittest.TestCase):
    def test_chord_pattern_tokens(self):
        prog = progression("D/F# | G A", 4)
        notes = chord_pattern(prog, "B . 0+1 - R^ F", 1.0, low=40, vel=1.0)
        got = [(n.start, n.dur, n.pitch) for n in notes]
        # bar 1 (D/F#): F# bass, rest, the two lowest chord tones held two steps;
        # the pattern restarts with each chord
        self.assertEqual(got[:3], [(0.0, 1.0, 42), (2.0, 2.0, 42), (2.0, 2.0, 45)])
        # G for two beats: bass G2, then a rest; A likewise
        self.assertEqual(got[3:], [(4.0, 1.0, 43), (6.0, 1.0, 45)])

    def test_chord_pattern_root_fifth_and_octave(self):
        notes = chord_pattern(progression("C/E", 2), "R^ F", 1.0, low=48)
        self.assertEqual([n.pitch for n in notes], [60, 55])

    def test_hits_grid(self):
        notes = hits("X.x. o--.", 8.0, 0.25, pitch=42, vel=1.0)
        self.assertEqual([(n.start, n.vel) for n in notes],
                         [(8.0, 1.0), (8.5, 0.75), (9.0, 0.5), (9.25, 0.3), (9.5, 0.3)])
        with self.assertRaises(ValueError):
            hits("x?x", 0, 0.25)


if __name__ == "__main__":
    unittest.main()
