"""Synthesised instruments.

Each instrument turns (pitch, seconds held, velocity) into a sample array
that already contains its own release tail.  Rendered notes are cached
per instrument, so repeated notes in a pattern cost nothing; velocity is
rounded to two decimals for that reason.

Families:
  Plucked  additive string pluck, each harmonic with its own decay
           (harp, pizzicato bass, guitar-ish)
  Mallet   struck bars and tines from a list of (ratio, level, decay)
           partials (marimba, music box, celesta, glockenspiel, bells)
  Piano    soft upright: slightly stretched partials, double strings,
           two-stage decay, felt hammer
  Wind     wavetable tone with breath noise, vibrato and a pitch scoop
           (flute, ocarina, whistle, clarinet)
  Pad      detuned band-limited saws spread left/right (string section)
  Brass    saw tone whose brightness swells on the attack
  Drum     noise and tone recipes for the kit (kick, snare, hat, shaker,
           wood block, timpani, cymbal)

The `PRESETS` helpers at the bottom give the named instruments the songs
use; new songs should reuse or extend those.
"""

import numpy as np

from . import synth as s


class Instrument:
    variants = 1  # how many distinct renderings of the same note (drums)
    stereo = False

    def __init__(self, name, **opts):
        self.name = name
        self.opts = opts
        self._cache = {}

    def voice(self, freq, dur, vel, seed):
        raise NotImplementedError

    def render(self, pitch, dur, vel, variant=0):
        vel = round(float(np.clip(vel, 0.0, 1.0)), 2)
        key = (round(float(pitch), 3), round(float(dur), 3), vel, variant % self.variants)
        hit = self._cache.get(key)
        if hit is None:
            seed = s.rng(self.name, *key).integers(1 << 31)
            hit = self.voice(s.midi_hz(key[0]), key[1], vel, int(seed))
            hit.setflags(write=False)
            self._cache[key] = hit
        return hit


# ----------------------------------------------------------------- plucks


class Plucked(Instrument):
    """Additive plucked string.

    opts: decay (s, for the fundamental at 220 Hz), decay_pitch (how much
    faster high notes die), damp (extra damping per harmonic), position
    (pluck point 0..0.5), cutoff (Hz, softens the spectrum), harmonics,
    release (s after the note is let go), inharm (stiffness), snap (level
    of the finger/plectrum noise), attack (s).
    """

    def voice(self, f, dur, vel, seed):
        o = self.opts
        decay = o.get("decay", 2.0) * (220.0 / f) ** o.get("decay_pitch", 0.5)
        release = o.get("release", 0.3)
        length = min(dur + release, decay * 4.0) + 0.02
        n = s.n_samples(length)
        t = s.timeline(n)
        count = max(1, min(o.get("harmonics", 14), int(0.45 * s.SR / f)))
        pos = o.get("position", 0.16)
        cutoff = o.get("cutoff", 3000.0) * (0.55 + 0.6 * vel)
        damp = o.get("damp", 0.45)
        inharm = o.get("inharm", 0.0)
        rolloff = o.get("rolloff", 1.0)
        r = np.random.default_rng(seed)
        out = np.zeros(n)
        for k in range(1, count + 1):
            fk = f * k * np.sqrt(1.0 + inharm * k * k)
            if fk > 0.45 * s.SR:
                break
            amp = abs(np.sin(np.pi * k * pos)) / k**rolloff
            amp /= np.sqrt(1.0 + (fk / cutoff) ** 4)
            tau = decay / (1.0 + damp * (k - 1))
            out += amp * np.exp(-t / tau) * np.sin(s.TAU * fk * t + r.uniform(-0.3, 0.3))
        # let go: damp the string after the note's length
        off = t > dur
        out[off] *= np.exp(-(t[off] - dur) / max(release / 4.6, 1e-3))
        snap = o.get("snap", 0.0)
        if snap:
            m = s.n_samples(0.012)
            burst = s.noise(m, seed) * np.exp(-np.arange(m) / (0.0025 * s.SR))
            burst = s.fft_filter(burst, lambda fr: s.bandpass_resp(fr, min(f * 6, 6000.0), 0.7))
            out[:m] += snap * vel * burst
        a = s.n_samples(o.get("attack", 0.0015))
        out[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / max(a, 1))
        return s.fade(out, 0.0, 0.01) * (0.35 + 0.65 * vel)


# ---------------------------------------------------------------- mallets


class Mallet(Instrument):
    """Struck bar/tine: a list of inharmonic partials, each decaying alone.

    opts: partials [(ratio, level, decay_s)], decay_pitch (exponent scaling
    decays for pitch relative to 440 Hz), click (mallet noise level),
    click_hz, release (s, damping after the note length; None = ring),
    hardness (how much velocity brightens the upper partials).
    """

    def voice(self, f, dur, vel, seed):
        o = self.opts
        scale = (440.0 / f) ** o.get("decay_pitch", 0.4)
        partials = o["partials"]
        longest = max(p[2] for p in partials) * scale
        release = o.get("release")
        length = longest * 5.0
        if release is not None:
            length = min(length, dur + release)
        n = s.n_samples(length + 0.02)
        t = s.timeline(n)
        out = np.zeros(n)
        hard = o.get("hardness", 0.8)
        r = np.random.default_rng(seed)
        for i, (ratio, level, tau) in enumerate(partials):
            fk = f * ratio
            if fk > 0.45 * s.SR:
                continue
            lv = level * (vel ** (hard * min(i, 2))) if i else level
            out += lv * np.exp(-t / (tau * scale)) * np.sin(s.TAU * fk * t + r.uniform(0, 0.2))
        if release is not None:
            off = t > dur
            out[off] *= np.exp(-(t[off] - dur) / max(release / 4.6, 1e-3))
        click = o.get("click", 0.0)
        if click:
            m = s.n_samples(0.01)
            burst = s.noise(m, seed) * np.exp(-np.arange(m) / (0.0015 * s.SR))
            hz = o.get("click_hz", 3000.0)
            burst = s.fft_filter(burst, lambda fr: s.bandpass_resp(fr, hz, 1.0))
            out[:m] += click * vel * burst
        a = s.n_samples(o.get("attack", 0.001))
        out[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / max(a, 1))
        return s.fade(out, 0.0, 0.01) * (0.3 + 0.7 * vel)


# ------------------------------------------------------------------ piano


class Piano(Instrument):
    """Soft felt piano built from stretched, double-string partials."""

    def voice(self, f, dur, vel, seed):
        o = self.opts
        release = o.get("release", 0.25)
        fast = 0.35 * (261.0 / f) ** 0.4
        slow = o.get("sustain_decay", 3.5) * (261.0 / f) ** 0.6
        length = min(dur + release, slow * 3.0) + 0.02
        n = s.n_samples(length)
        t = s.timeline(n)
        inharm = 0.0002 * (f / 261.0)
        cutoff = o.get("cutoff", 1800.0) * (0.4 + 0.9 * vel)
        count = max(1, min(16, int(0.45 * s.SR / f)))
        r = np.random.default_rng(seed)
        out = np.zeros(n)
        for k in range(1, count + 1):
            fk = f * k * np.sqrt(1.0 + inharm * k * k)
            if fk > 0.45 * s.SR:
                break
            amp = (1.0 / k) / np.sqrt(1.0 + (fk / cutoff) ** 3)
            amp *= abs(np.sin(np.pi * k * 0.12)) + 0.15
            env = 0.55 * np.exp(-t * k**0.5 / fast) + 0.45 * np.exp(-t * (1 + 0.3 * k) / slow)
            det = 1.0 + r.uniform(0.0002, 0.0006)
            tone = np.sin(s.TAU * fk * t) + np.sin(s.TAU * fk * det * t + r.uniform(0, 1))
            out += amp * env * tone * 0.5
        off = t > dur
        out[off] *= np.exp(-(t[off] - dur) / max(release / 4.6, 1e-3))
        m = s.n_samples(0.02)
        thump = s.noise(m, seed) * np.exp(-np.arange(m) / (0.004 * s.SR))
        thump = s.fft_filter(thump, lambda fr: s.lowpass_resp(fr, 900.0 + 1500 * vel, 2))
        out[:m] += 0.25 * vel * thump
        a = s.n_samples(0.002)
        out[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
        return s.fade(out, 0.0, 0.01) * (0.3 + 0.7 * vel)


# ------------------------------------------------------------------ winds


class Wind(Instrument):
    """Blown tone: a harmonic wavetable, breath noise, vibrato, scoop.

    opts: harmonics [levels], attack, decay, sustain, release, vib_rate,
    vib_cents, vib_delay, breath (noise level), breath_q, chiff (attack
    noise), scoop (cents the note starts flat by), scoop_time, cutoff_vel
    (how much softer notes lose upper harmonics).
    """

    def voice(self, f, dur, vel, seed):
        o = self.opts
        release = o.get("release", 0.12)
        n = s.n_samples(dur + release + 0.02)
        t = s.timeline(n)
        freq = f * s.vibrato(n, o.get("vib_rate", 5.0), o.get("vib_cents", 12.0),
                             delay=o.get("vib_delay", 0.18), seed=seed)
        scoop = o.get("scoop", 0.0)
        if scoop:
            st = o.get("scoop_time", 0.05)
            freq = freq * 2.0 ** (-scoop / 1200.0 * np.exp(-t / st))
        harm = np.array(o.get("harmonics", [1.0, 0.2, 0.05]), dtype=float)
        soft = 1.0 - o.get("cutoff_vel", 0.5) * (1.0 - vel)
        harm = harm * soft ** np.arange(len(harm))
        top = int(0.45 * s.SR / (f * 1.03))
        harm[top:] = 0.0
        phase = s.phase_track(freq)
        tone = s.table_osc(s.wavetable(harm), phase)
        env = s.adsr(n, o.get("attack", 0.05), o.get("decay", 0.2), o.get("sustain", 0.8),
                     release, dur)
        out = tone * env
        breath = o.get("breath", 0.0)
        if breath:
            nz = s.noise(n, seed)
            q = o.get("breath_q", 2.0)
            nz = s.fft_filter(nz, lambda fr: s.bandpass_resp(fr, f, q) + 0.3 * s.bandpass_resp(fr, f * 3, q))
            nz /= max(np.std(nz), 1e-9)
            out += breath * nz * env * 0.25
        chiff = o.get("chiff", 0.0)
        if chiff:
            m = min(n, s.n_samples(0.06))
            burst = s.noise(m, seed + 1) * np.exp(-np.arange(m) / (0.012 * s.SR))
            burst = s.fft_filter(burst, lambda fr: s.bandpass_resp(fr, min(f * 4, 7000.0), 1.2))
            out[:m] += chiff * vel * burst / max(np.std(burst), 1e-9) * 0.1
        return s.fade(out, 0.002, 0.01) * (0.4 + 0.6 * vel)


# ------------------------------------------------------------------- pads


class Pad(Instrument):
    """Detuned saw ensemble, voices alternating left and right."""

    stereo = True

    def voice(self, f, dur, vel, seed):
        o = self.opts
        release = o.get("release", 0.6)
        n = s.n_samples(dur + release + 0.02)
        detunes = o.get("detune", (-9.0, -3.0, 4.0, 10.0))
        cutoff = o.get("cutoff", 2200.0) * (0.6 + 0.5 * vel)
        table = s.wavetable(s.saw_harmonics(f * 1.01, cutoff, count=48, slope=o.get("slope", 1.0)))
        out = np.zeros((2, n))
        r = np.random.default_rng(seed)
        for i, cents in enumerate(detunes):
            vib = s.vibrato(n, o.get("vib_rate", 4.6) + 0.3 * i, o.get("vib_cents", 6.0),
                            delay=0.3, seed=seed + i)
            ph = s.phase_track(f * 2.0 ** (cents / 1200.0) * vib) + r.uniform(0, 1)
            out[i % 2] += s.table_osc(table, ph)
        env = s.adsr(n, o.get("attack", 0.35), o.get("decay", 0.6), o.get("sustain", 0.85),
                     release, dur)
        out *= env / len(detunes) * 2.0
        return s.fade(out, 0.002, 0.02) * (0.4 + 0.6 * vel)


class Brass(Instrument):
    """Warm synth brass: brightness swells on the attack, then settles."""

    stereo = True

    def voice(self, f, dur, vel, seed):
        o = self.opts
        release = o.get("release", 0.18)
        n = s.n_samples(dur + release + 0.02)
        t = s.timeline(n)
        lo = s.wavetable(s.saw_harmonics(f * 1.01, o.get("dark", 700.0), 40))
        hi = s.wavetable(s.saw_harmonics(f * 1.01, o.get("bright", 3200.0) * (0.6 + 0.5 * vel), 40))
        bright = np.clip(t / 0.06, 0, 1) * np.exp(-np.maximum(t - 0.06, 0) / 0.35)
        bright = 0.25 + 0.75 * bright * vel
        scoop = 2.0 ** (-o.get("scoop", 35.0) / 1200.0 * np.exp(-t / 0.04))
        out = np.zeros((2, n))
        for i, cents in enumerate(o.get("detune", (-5.0, 5.0))):
            vib = s.vibrato(n, 5.2, o.get("vib_cents", 8.0), delay=0.25, seed=seed + i)
            ph = s.phase_track(f * 2.0 ** (cents / 1200.0) * vib * scoop)
            out[i % 2] += (1.0 - bright) * s.table_osc(lo, ph) + bright * s.table_osc(hi, ph)
        env = s.adsr(n, o.get("attack", 0.03), 0.25, o.get("sustain", 0.8), release, dur)
        out *= env
        return s.fade(out, 0.001, 0.01) * (0.35 + 0.65 * vel)


# ------------------------------------------------------------------ drums


class Drum(Instrument):
    """One kit piece; opts['kind'] picks the recipe, pitch tunes some of them."""

    variants = 4

    def voice(self, f, dur, vel, seed):
        kind = self.opts["kind"]
        out = getattr(self, "_" + kind)(f, vel, seed)
        return s.fade(out, 0.0005, 0.01) * (0.25 + 0.75 * vel)

    def _kick(self, f, vel, seed):
        n = s.n_samples(0.45)
        t = s.timeline(n)
        base = self.opts.get("base", 50.0)
        freq = base + 110.0 * np.exp(-t / 0.03)
        body = np.sin(s.TAU * s.phase_track(freq)) * np.exp(-t / 0.22)
        click = s.noise(n, seed) * np.exp(-t / 0.003)
        click = s.fft_filter(click, lambda fr: s.lowpass_resp(fr, 2500.0, 2))
        return body + 0.15 * vel * click / max(np.max(np.abs(click)), 1e-9)

    def _snare(self, f, vel, seed):
        n = s.n_samples(0.3)
        t = s.timeline(n)
        nz = s.noise(n, seed)
        nz = s.fft_filter(nz, lambda fr: s.bandpass_resp(fr, 3200.0, 0.5))
        nz = nz / np.std(nz) * 0.25 * np.exp(-t / self.opts.get("tail", 0.08))
        tone = (np.sin(s.TAU * 190 * t) + 0.5 * np.sin(s.TAU * 330 * t)) * np.exp(-t / 0.04)
        return nz + 0.45 * tone

    def _hat(self, f, vel, seed):
        n = s.n_samples(0.5)
        t = s.timeline(n)
        nz = s.noise(n, seed)
        nz = s.fft_filter(nz, lambda fr: s.highpass_resp(fr, 6500.0, 3) * (0.6 + s.bandpass_resp(fr, 9500.0, 2.0)))
        return nz / np.std(nz) * 0.3 * np.exp(-t / self.opts.get("tail", 0.03))

    def _shaker(self, f, vel, seed):
        n = s.n_samples(0.18)
        t = s.timeline(n)
        nz = s.noise(n, seed)
        nz = s.fft_filter(nz, lambda fr: s.bandpass_resp(fr, 6500.0, 1.3))
        env = (1.0 - np.exp(-t / 0.012)) * np.exp(-t / 0.035)
        return nz / np.std(nz) * 0.45 * env

    def _block(self, f, vel, seed):
        n = s.n_samples(0.2)
        t = s.timeline(n)
        tone = np.sin(s.TAU * f * t) * np.exp(-t / 0.035) + 0.4 * np.sin(s.TAU * f * 2.72 * t) * np.exp(-t / 0.012)
        click = s.noise(n, seed) * np.exp(-t / 0.0015)
        click = s.fft_filter(click, lambda fr: s.bandpass_resp(fr, f * 3, 1.0))
        return tone + 0.3 * click / max(np.max(np.abs(click)), 1e-9)

    def _timpani(self, f, vel, seed):
        n = s.n_samples(2.0)
        t = s.timeline(n)
        freq = f * (1.0 + 0.015 * np.exp(-t / 0.1))
        ph = s.phase_track(freq)
        out = np.zeros(n)
        for ratio, level, tau in ((1.0, 1.0, 0.9), (1.5, 0.5, 0.5), (1.99, 0.3, 0.35), (2.44, 0.15, 0.2)):
            out += level * np.sin(s.TAU * ratio * ph) * np.exp(-t / tau)
        thump = s.noise(n, seed) * np.exp(-t / 0.012)
        thump = s.fft_filter(thump, lambda fr: s.lowpass_resp(fr, 600.0, 2))
        out += 0.6 * thump / max(np.max(np.abs(thump)), 1e-9)
        return out * s.decay_env(n, 10.0, 0.002)

    def _cymbal(self, f, vel, seed):
        n = s.n_samples(self.opts.get("tail", 1.6) * 2.2)
        t = s.timeline(n)
        nz = s.noise(n, seed)
        nz = s.fft_filter(nz, lambda fr: s.highpass_resp(fr, 3500.0, 2) * (0.5 + s.bandpass_resp(fr, 7000.0, 1.5)))
        env = np.exp(-t / self.opts.get("tail", 1.6)) * (1.0 - np.exp(-t / 0.004))
        return nz / np.std(nz) * 0.2 * env

    def _swell(self, f, vel, seed):
        """Reverse-cymbal swell that peaks at the end of the note's length."""
        length = self.opts.get("length", 1.0)
        n = s.n_samples(length + 0.05)
        t = s.timeline(n)
        nz = s.noise(n, seed)
        nz = s.fft_filter(nz, lambda fr: s.highpass_resp(fr, 3000.0, 2))
        env = (t / length) ** 3
        env[t > length] = np.exp(-(t[t > length] - length) / 0.01)
        return nz / np.std(nz) * 0.2 * env


# ---------------------------------------------------------------- presets
# Named instruments shared by the songs.  Each call returns a fresh
# instance (with its own note cache).


def harp():
    return Plucked("harp", decay=2.4, decay_pitch=0.45, damp=0.35, position=0.18,
                   cutoff=2600.0, harmonics=14, release=1.2, snap=0.02)


def pizzicato():
    return Plucked("pizzicato", decay=0.45, decay_pitch=0.3, damp=0.6, position=0.22,
                   cutoff=1400.0, harmonics=12, release=0.12, snap=0.05, attack=0.003)


def nylon():
    return Plucked("nylon", decay=1.4, decay_pitch=0.4, damp=0.5, position=0.14,
                   cutoff=2200.0, harmonics=14, release=0.25, snap=0.03, inharm=0.00005)


def marimba():
    return Mallet("marimba", partials=[(1.0, 1.0, 0.55), (3.93, 0.3, 0.09), (9.2, 0.08, 0.025)],
                  decay_pitch=0.5, click=0.15, click_hz=1800.0, release=0.5, hardness=1.0)


def music_box():
    return Mallet("music_box", partials=[(1.0, 1.0, 1.3), (2.0, 0.12, 0.5), (5.93, 0.22, 0.12),
                                         (11.7, 0.06, 0.03)],
                  decay_pitch=0.2, click=0.08, click_hz=6000.0, release=None, hardness=0.6)


def celesta():
    return Mallet("celesta", partials=[(1.0, 1.0, 1.4), (2.0, 0.15, 0.5), (3.01, 0.06, 0.25),
                                       (4.16, 0.08, 0.08)],
                  decay_pitch=0.3, click=0.05, click_hz=5000.0, release=None, hardness=0.7)


def glockenspiel():
    return Mallet("glockenspiel", partials=[(1.0, 1.0, 1.6), (2.76, 0.35, 0.5), (5.40, 0.18, 0.2),
                                            (8.93, 0.08, 0.08)],
                  decay_pitch=0.2, click=0.1, click_hz=7000.0, release=None, hardness=0.8)


def soft_piano():
    return Piano("soft_piano", cutoff=1600.0, release=0.3, sustain_decay=3.2)


def flute():
    return Wind("flute", harmonics=[1.0, 0.22, 0.08, 0.03, 0.01], attack=0.06, decay=0.3,
                sustain=0.85, release=0.15, vib_rate=4.8, vib_cents=14.0, vib_delay=0.22,
                breath=0.12, breath_q=1.5, chiff=0.5, scoop=18.0, cutoff_vel=0.6)


def ocarina():
    return Wind("ocarina", harmonics=[1.0, 0.06, 0.12, 0.01, 0.02], attack=0.05, decay=0.25,
                sustain=0.8, release=0.12, vib_rate=5.2, vib_cents=10.0, vib_delay=0.25,
                breath=0.07, breath_q=3.0, chiff=0.3, scoop=12.0)


def whistle():
    return Wind("whistle", harmonics=[1.0, 0.05, 0.015], attack=0.02, decay=0.15,
                sustain=0.85, release=0.06, vib_rate=6.0, vib_cents=16.0, vib_delay=0.12,
                breath=0.05, breath_q=4.0, chiff=0.25, scoop=45.0, scoop_time=0.03)


def clarinet():
    return Wind("clarinet", harmonics=[1.0, 0.04, 0.55, 0.03, 0.32, 0.02, 0.18, 0.01, 0.09, 0.0, 0.04],
                attack=0.05, decay=0.3, sustain=0.85, release=0.12, vib_rate=4.5, vib_cents=5.0,
                vib_delay=0.35, breath=0.05, breath_q=2.0, chiff=0.15, scoop=8.0, cutoff_vel=0.7)


def strings(cutoff=2200.0, attack=0.35, release=0.7):
    return Pad("strings", cutoff=cutoff, attack=attack, decay=0.8, sustain=0.85, release=release,
               vib_cents=7.0, detune=(-8.0, -2.5, 3.0, 8.5))


def brass():
    return Brass("brass", dark=650.0, bright=3000.0, attack=0.03, release=0.2, sustain=0.8)


def kit():
    """Light drum kit, keyed by name."""
    return {
        "kick": Drum("kick", kind="kick"),
        "snare": Drum("snare", kind="snare"),
        "brush": Drum("brush", kind="snare", tail=0.14),
        "hat": Drum("hat", kind="hat"),
        "open_hat": Drum("open_hat", kind="hat", tail=0.16),
        "shaker": Drum("shaker", kind="shaker"),
        "block": Drum("block", kind="block"),
        "timpani": Drum("timpani", kind="timpani"),
        "cymbal": Drum("cymbal", kind="cymbal"),
    }


# Presets added for the opening story.


def night_flute():
    """A breathier, softer-edged flute for the night motif."""
    return Wind("night_flute", harmonics=[1.0, 0.16, 0.05, 0.02], attack=0.12, decay=0.4,
                sustain=0.85, release=0.3, vib_rate=4.4, vib_cents=11.0, vib_delay=0.35,
                breath=0.26, breath_q=1.2, chiff=0.35, scoop=14.0, cutoff_vel=0.6)


def drone(cutoff=420.0, attack=2.5, release=2.2):
    """Dark, slow-swelling low strings for the fen giant: little above a few harmonics."""
    return Pad("drone", cutoff=cutoff, attack=attack, decay=1.5, sustain=0.9, release=release,
               vib_cents=4.0, vib_rate=3.8, detune=(-11.0, -4.0, 3.5, 10.5), slope=1.2)


def horn():
    """Mellow low brass, rounder and slower than brass()."""
    return Brass("horn", dark=380.0, bright=1300.0, attack=0.09, release=0.35, sustain=0.85,
                 scoop=20.0, vib_cents=5.0)


def swell(length=2.0):
    """Reverse-cymbal rush that peaks `length` seconds after its note starts."""
    return Drum("swell", kind="swell", length=length)
