import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from audio import instruments as ins  # noqa: E402
from audio import music  # noqa: E402
from audio import synth as s  # noqa: E402
from audio.sequencer import seq  # noqa: E402
from audio.songs import SONGS  # noqa: E402


class LoopAssemblyTest(unittest.TestCase):
    def test_short_body_is_padded_to_loop_length(self):
        body = np.ones((2, 4))
        out = music.fold_loop(body, 10)
        self.assertEqual(out.shape, (2, 10))
        np.testing.assert_array_equal(out[:, 4:], 0.0)

    def test_fold_puts_overhang_at_loop_start(self):
        body = np.zeros((2, 30))
        body[0, 10 + 3] = 1.0  # rings 3 samples past the end of a 10-sample loop
        body[1, 20 + 7] = 0.5  # and one that passes the end twice
        out = music.fold_loop(body, 10)
        self.assertEqual(out.shape, (2, 10))
        expected = np.zeros((2, 10))
        expected[0, 3] = 1.0
        expected[1, 7] = 0.5
        np.testing.assert_array_equal(out, expected)

    def test_intro_arrives_the_way_the_loop_wraps(self):
        r = np.random.default_rng(1)
        intro = r.standard_normal((2, 500))
        body = r.standard_normal((2, 800))
        out = music.join_intro(intro, body, 64)
        self.assertEqual(out.shape, (2, 1300))
        np.testing.assert_array_equal(out[:, 500:], body)  # the loop itself is untouched
        np.testing.assert_array_equal(out[:, :436], intro[:, :436])
        # the last intro sample is (nearly) the last loop sample, so entering the
        # loop for the first time steps into the same sound as every repeat
        np.testing.assert_allclose(out[:, 499], body[:, -1], atol=0.01 * np.abs(intro[:, 499]).max() + 1e-3)

    def test_padding_puts_loop_start_on_whole_ms(self):
        for intro in (0, 1, 440, 441, 109113, 31500 * 12):
            with self.subTest(intro=intro):
                total = intro + music.intro_padding(intro)
                self.assertLess(total - intro, 441)
                self.assertEqual(total * 1000 % 44100, 0)


class RenderTest(unittest.TestCase):
    def tiny(self):
        # 97 bpm makes the intro end off the 10 ms grid, so padding is exercised
        notes = seq("C5:1 r:3 | E5:1 r:3 | G5:1 r:3", 0, meter=4)
        track = music.Track("tick", ins.marimba(), notes, humanize=0.0, vel_jitter=0.0)
        return music.Song("tiny", 97, 4, [track], intro_bars=1, loop_bars=2,
                          reverb=dict(seconds=0.3, rt60=0.2), wet_db=-200.0)

    def test_loop_downbeat_lands_on_loop_start(self):
        song = self.tiny()
        done = music.render_song(song)
        start = done.loop_start
        self.assertEqual(start % 441, 0)
        self.assertEqual(done.loop_start_ms * 44100, start * 1000)
        self.assertEqual(done.audio.shape[1], start + song.beat_samples(8))
        level = np.abs(done.audio).max(axis=0)
        self.assertLess(level[start - 400 : start].max(), 1e-5)
        onset = start - 400 + int(np.argmax(level[start - 400 :] > 1e-6))
        self.assertIn(onset - start, range(0, 4))

    def test_one_shot_has_no_loop(self):
        song = self.tiny()
        song.loop_bars = None
        song.tail = 0.5
        done = music.render_song(song)
        self.assertEqual(done.loop_start_ms, -1)
        # ends with the last note's release plus the tail (the trailing rest is not kept)
        self.assertAlmostEqual(done.audio.shape[1] / s.SR, 9 * 60 / 97 + 0.5, places=2)
        self.assertLess(np.abs(done.audio[:, -1]).max(), 1e-3)

    def test_description_file(self):
        for ms in (8580, 0, -1):
            with self.subTest(ms=ms):
                self.assertEqual(music.description(ms), f"#DATA\r\nLOOP_START = {ms}\r\n".encode())


class SongsTest(unittest.TestCase):
    """Composition slips that would otherwise only be heard, or not heard at all."""

    def test_lengths_and_notes_in_range(self):
        # the win stories' music runs a little past its story, which fades it out
        limits = {"gameclear000": (6.0, 8.0), "gameover000": (5.0, 7.0),
                  "story_stage1_win": (34.0, 37.0), "story_stage2_win": (37.4, 40.0)}
        for module in SONGS:
            song = module.compose()
            with self.subTest(song.name):
                notes = [n for t in song.tracks for n in t.notes]
                self.assertTrue(notes)
                self.assertGreaterEqual(min(n.start for n in notes), 0.0)
                if song.loop_bars is None:
                    end = max(n.start + n.dur for n in notes) * song.beat_s + song.tail
                    lo, hi = limits[song.name]
                    self.assertTrue(lo <= end <= hi, f"{end:.2f} s")
                else:
                    # notes past the loop end would be silently dropped
                    end = (song.intro_bars + song.loop_bars) * song.bar_beats
                    self.assertLess(max(n.start for n in notes), end)
                    # stage loops must not repeat too soon; the story's music is only
                    # looped in case a player lingers over the title card
                    shortest = {"story_qeuCall": 30.0}.get(song.name, 60.0)
                    self.assertGreaterEqual(song.loop_bars * song.bar_beats * song.beat_s, shortest)
                    self.assertGreater(song.intro_bars, 0)

    def test_story_music_turns_with_the_pictures(self):
        # the opening story changes pictures at fixed times; its music's
        # sections must land near them whatever the tempo is changed to
        from audio.songs import story_qeuCall as story
        song = story.compose()
        bar_s = song.bar_beats * song.beat_s
        for cue, (bar, seconds) in story.CUES.items():
            with self.subTest(cue):
                self.assertLess(abs(bar * bar_s - seconds), 0.5)
        # it is still playing, not looping yet, when the story fades it out at ~35 s
        self.assertGreater((song.intro_bars + song.loop_bars) * bar_s, 36.0)

    def test_serials_are_distinct(self):
        serials = [m.compose().serial for m in SONGS]
        self.assertEqual(len(set(serials)), len(serials))


@unittest.skipUnless(shutil.which("oggenc") and shutil.which("oggdec"), "vorbis-tools missing")
class OggTest(unittest.TestCase):
    def test_length_is_sample_exact_and_reproducible(self):
        # the loop point is a sample position: the decoder must give back
        # exactly the samples we wrote, no encoder padding
        t = s.timeline(44100 + 123)
        x = 0.3 * np.vstack([np.sin(s.TAU * 220 * t), np.sin(s.TAU * 330 * t)])
        with tempfile.TemporaryDirectory() as tmp:
            a, b, w = (os.path.join(tmp, n) for n in ("a.ogg", "b.ogg", "a.wav"))
            music.write_ogg(a, x, serial=99)
            music.write_ogg(b, x, serial=99)
            with open(a, "rb") as fa, open(b, "rb") as fb:
                self.assertEqual(fa.read(), fb.read())
            subprocess.run(["oggdec", "-Q", "-o", w, a], check=True)
            back, rate = s.read_wav(w)
        self.assertEqual((rate, back.shape), (44100, (2, 44100 + 123)))
        np.testing.assert_allclose(back, x, atol=0.02)


if __name__ == "__main__":
    unittest.main()
