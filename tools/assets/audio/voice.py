"""Little spoken lines: espeak-ng speaks, numpy makes it a storybook creature.

espeak-ng renders the words at 22050 Hz; we trim the silence, lift the
whole voice (pitch and formants together, like a smaller throat) along a
pitch curve, brighten it a touch, add a small room and finish with fades.
espeak-ng's output is itself deterministic for a given version and
arguments, so the result is too.
"""

import os
import subprocess
import tempfile

import numpy as np

from . import synth as s


def speak(text, voice="en-us+f4", pitch=80, speed=150, extra=()):
    """Run espeak-ng and return (samples, rate)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "say.wav")
        cmd = ["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", "150",
               *extra, "-w", wav, text]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return s.read_wav(wav)


def trim(x, threshold_db=-40.0, margin=0.01):
    level = np.abs(x)
    loud = np.nonzero(level > s.peak(x) * s.db(threshold_db))[0]
    if loud.size == 0:
        return x
    m = s.n_samples(margin)
    return x[max(0, loud[0] - m) : loud[-1] + m]


def varispeed(x, ratio):
    """Read x faster by `ratio` (a number or a per-output-sample curve).

    Faster reading raises pitch and formants together and shortens the
    sound, which is what makes a voice sound smaller.
    """
    if np.isscalar(ratio):
        n = int(x.shape[0] / ratio)
        pos = np.arange(n) * ratio
    else:
        pos = np.concatenate([[0.0], np.cumsum(ratio[:-1])])
        pos = pos[pos < x.shape[0] - 1]
    return np.interp(pos, np.arange(x.shape[0]), x)


def room(x, wet_db=-16.0, seconds=0.5, seed=5):
    ir = s.reverb_ir(seconds=seconds, rt60=0.35, predelay=0.006, damping=0.5, seed=seed)[0]
    wet = np.convolve(x, ir)[: x.shape[0] + ir.shape[0]]
    out = np.zeros(wet.shape[0])
    out[: x.shape[0]] += x
    return out + wet * s.db(wet_db)


def creature(text, lift=(1.3, 1.3), voice="en-us+f4", pitch=80, speed=150, extra=(),
             presence_db=3.0):
    """Speak `text` and lift it by a ratio gliding from lift[0] to lift[1]."""
    raw, rate = speak(text, voice, pitch, speed, extra)
    raw = trim(raw)
    x = s.resample(raw, s.SR / rate)
    x = x - np.mean(x)
    guess = int(x.shape[0] / np.mean(lift))
    curve = np.linspace(lift[0], lift[1], guess)
    x = varispeed(x, curve)

    def tone(f):
        return (s.highpass_resp(f, 170.0, 2) * s.shelf_resp(f, 2800.0, presence_db)
                * s.lowpass_resp(f, 12000.0, 2))

    x = s.fft_filter(x, tone)
    x = trim(room(x), threshold_db=-50.0, margin=0.0)
    return s.fade(x, 0.004, 0.04)
