import os
import struct
import sys
import tempfile
import unittest
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from audio import synth as s  # noqa: E402


class WavWriterTest(unittest.TestCase):
    """The game loads these files directly, so the header must be exact."""

    def test_header_and_samples(self):
        t = s.timeline(1000)
        mono = 0.5 * np.sin(s.TAU * 440 * t)
        stereo = np.vstack([mono, -mono * 0.25])
        for label, data, channels in (("mono", mono, 1), ("stereo", stereo, 2)):
            with self.subTest(label), tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "x.wav")
                s.write_wav(path, data)
                with open(path, "rb") as fh:
                    raw = fh.read()
                self.assertEqual(raw[:4], b"RIFF")
                self.assertEqual(struct.unpack("<I", raw[4:8])[0], len(raw) - 8)
                self.assertEqual(raw[8:16], b"WAVEfmt ")
                fmt = struct.unpack("<IHHIIHH", raw[16:36])
                self.assertEqual(fmt, (16, 1, channels, 44100, 44100 * 2 * channels, 2 * channels, 16))
                self.assertEqual(raw[36:40], b"data")
                self.assertEqual(struct.unpack("<I", raw[40:44])[0], 1000 * 2 * channels)
                with wave.open(path) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate(),
                                      w.getnframes()), (channels, 2, 44100, 1000))
                back, rate = s.read_wav(path)
                np.testing.assert_allclose(back, data, atol=2.0 / 32768)

    def test_overs_clip_instead_of_wrapping(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "x.wav")
            s.write_wav(path, np.array([1.5, -1.5, 1.0, -1.0]))
            back, _ = s.read_wav(path)
        np.testing.assert_array_equal(np.round(back * 32768), [32767, -32767, 32767, -32767])


class ResampleTest(unittest.TestCase):
    def test_keeps_pitch_and_timing(self):
        # espeak-ng speaks at 22050 Hz; resampling must not shift pitch or length
        x = np.sin(s.TAU * 440 * np.arange(22050) / 22050)
        y = s.resample(x, 2.0)
        self.assertEqual(y.shape[0], 44100)
        bins = np.abs(np.fft.rfft(y * np.hanning(y.shape[0])))
        peak_hz = np.argmax(bins) * 44100 / y.shape[0]
        self.assertAlmostEqual(peak_hz, 440.0, delta=1.0)
        np.testing.assert_allclose(y[4000:40000:2], x[2000:20000], atol=2e-3)


class LimiterTest(unittest.TestCase):
    def test_ceiling_and_transparency(self):
        x = np.linspace(-3.0, 3.0, 20001)
        y = s.soft_limit(x, -3.0, 3.0)
        self.assertLessEqual(np.max(np.abs(y)), s.db(-3.0))
        quiet = np.abs(x) <= s.db(-6.0)
        np.testing.assert_array_equal(y[quiet], x[quiet])
        self.assertTrue(np.all(np.diff(y) >= 0), "limiter must not fold the waveform back")


class FilterTest(unittest.TestCase):
    def test_fft_filter_does_not_wrap_tail_to_start(self):
        # zero-phase filtering of a late impulse must leave the start silent
        x = np.zeros(4000)
        x[-1] = 1.0
        y = s.fft_filter(x, lambda f: s.lowpass_resp(f, 300.0, 2))
        self.assertLess(np.max(np.abs(y[:2000])), 1e-4)

    def test_moving_filter_is_transparent_when_flat(self):
        x = s.noise(20000, 3)
        y = s.moving_filter(x, lambda t: (lambda f: np.ones_like(f)))
        np.testing.assert_allclose(y, x, atol=1e-9)


if __name__ == "__main__":
    unittest.main()
