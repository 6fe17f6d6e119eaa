"""Sound effects: one small function per sound, listed in EFFECTS.

Each recipe returns a float array (mono, or (2, n) for stereo) at
synth.SR.  `build` fades the ends, brings each to its peak level (PEAK_DB
unless the table says otherwise) and writes data/audio/se/NAME.wav.
Randomness comes only from seeded generators, so reruns are identical.
"""

import os

import numpy as np

from . import synth as s
from . import voice

PEAK_DB = -6.0
GLASS = (1.0, 2.32, 4.25, 6.63)  # mode ratios of a struck goblet


def strike(f0, length, ratios, levels, decays, seed, attack=0.0008, shimmer=0.0015):
    """Sum of decaying partials; each has a faint twin a hair apart so it beats."""
    n = s.n_samples(length)
    t = s.timeline(n)
    r = np.random.default_rng(seed)
    out = np.zeros(n)
    for ratio, level, tau in zip(ratios, levels, decays):
        f = f0 * ratio
        if f > 0.45 * s.SR:
            continue
        env = np.exp(-t / tau)
        out += level * env * np.sin(s.TAU * f * t + r.uniform(0, s.TAU))
        out += 0.3 * level * env * np.sin(s.TAU * f * (1 + shimmer) * t + r.uniform(0, s.TAU))
    a = max(1, s.n_samples(attack))
    out[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return out


def tick_noise(length, center, q, tau, seed):
    n = s.n_samples(length)
    burst = s.noise(n, seed) * np.exp(-s.timeline(n) / tau)
    return s.fft_filter(burst, lambda f: s.bandpass_resp(f, center, q))


def glass000():
    """Menu click: a bright glass clink."""
    x = strike(1760.0, 0.25, GLASS, (1.0, 0.55, 0.35, 0.2), (0.09, 0.05, 0.03, 0.018), seed=1)
    click = tick_noise(0.25, 6000.0, 1.2, 0.0015, seed=2)
    x += 0.3 * click / s.peak(click)
    return s.fft_filter(x, lambda f: s.highpass_resp(f, 400.0, 2))


def glass001():
    """Menu hover: softer, higher, shorter tick."""
    return strike(3520.0, 0.12, GLASS[:3], (1.0, 0.25, 0.08), (0.035, 0.015, 0.008), seed=3,
                  attack=0.003)


def glass003():
    """Tutorial hover: a soft ting a little lower than the menu hover."""
    return strike(2637.0, 0.2, GLASS[:3], (1.0, 0.3, 0.1), (0.06, 0.025, 0.012), seed=4,
                  attack=0.004)


def glass004():
    """Title click: two clinks and a shimmering tail of tiny high tings."""
    n = s.n_samples(1.1)
    x = np.zeros(n)
    s.mix_into(x, strike(1568.0, 0.5, GLASS, (1.0, 0.5, 0.3, 0.15), (0.16, 0.07, 0.04, 0.02), 5), 0)
    s.mix_into(x, 0.8 * strike(2349.0, 0.5, GLASS, (1.0, 0.45, 0.25, 0.1), (0.2, 0.08, 0.04, 0.02), 6),
               s.n_samples(0.07))
    x = s.fft_filter(x, lambda f: s.highpass_resp(f, 400.0, 2))
    out = s.pan(x, 0.0) * 0.7
    r = np.random.default_rng(9)
    for i in range(14):
        f = r.choice((4186.0, 4699.0, 5274.0, 6272.0, 7040.0, 8372.0)) * (1 + r.uniform(-0.003, 0.003))
        ting = strike(f, 0.3, (1.0,), (1.0,), (0.06,), seed=100 + i, attack=0.002)
        at = s.n_samples(0.08 + 0.045 * i + r.uniform(0.0, 0.02))
        s.mix_into(out, s.pan(0.13 * 0.88**i * ting, r.uniform(-0.8, 0.8)), at)
    ir = s.reverb_ir(seconds=1.0, rt60=0.8, predelay=0.01, damping=0.7, seed=8)
    wet = s.convolve(0.5 * (out[0] + out[1]), ir)[:, :n] * s.db(-8.0)
    return out + wet


def knock(f0, length, decays, level_noise, seed):
    n = s.n_samples(length)
    t = s.timeline(n)
    bend = 1.0 + 0.04 * np.exp(-t / 0.01)  # the wood gives a little as it is struck
    ph = s.phase_track(f0 * bend)
    out = np.zeros(n)
    for ratio, level, tau in zip((1.0, 2.11, 3.42, 5.1), (1.0, 0.45, 0.25, 0.1), decays):
        out += level * np.sin(s.TAU * ratio * ph) * np.exp(-t / tau)
    thump = s.noise(n, seed) * np.exp(-t / 0.004)
    thump = s.fft_filter(thump, lambda f: s.lowpass_resp(f, 1600.0, 2))
    out += level_noise * thump / max(s.peak(thump), 1e-9)
    a = s.n_samples(0.0015)
    out[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 70.0, 2))


def pansBottom000():
    """Difficulty changed: a warm knock on the bottom of a wooden bowl."""
    return knock(185.0, 0.4, (0.12, 0.06, 0.035, 0.02), 0.5, seed=11)


def pansBottom001():
    """Difficulty arrow hover: a lighter, shorter knock."""
    return knock(290.0, 0.2, (0.05, 0.03, 0.018, 0.01), 0.35, seed=12)


def break003():
    """New record: a crystalline burst and a cascade of chimes."""
    n = s.n_samples(1.4)
    out = np.zeros((2, n))
    r = np.random.default_rng(21)
    burst = tick_noise(0.3, 7000.0, 0.6, 0.05, seed=22)
    s.mix_into(out, s.pan(burst / s.peak(burst) * 0.25, 0.0), 0)
    notes = (72, 76, 79, 81, 84, 88, 91, 93, 96)  # C major pentatonic, climbing
    for i, p in enumerate(notes):
        f = s.midi_hz(p)
        ring = strike(f, 1.0, (1.0, 2.76, 5.4), (1.0, 0.3, 0.12), (0.35, 0.1, 0.04), seed=30 + i)
        s.mix_into(out, s.pan(ring * (0.9 - 0.04 * i), r.uniform(-0.7, 0.7)),
                   s.n_samples(0.02 + 0.045 * i))
    top = sum(strike(s.midi_hz(p), 1.2, (1.0, 2.0), (1.0, 0.2), (0.45, 0.15), seed=40 + p)
              for p in (84, 88, 91))
    s.mix_into(out, s.pan(0.5 * top, 0.0), s.n_samples(0.42))
    ir = s.reverb_ir(seconds=1.2, rt60=1.0, predelay=0.012, damping=0.6, seed=23)
    wet = s.convolve(0.5 * (out[0] + out[1]), ir)[:, :n]
    return s.fade(out + wet * s.db(-9.0), 0.001, 0.25)


def break008():
    """Mode toggle: the soft snap of a dry twig."""
    n = s.n_samples(0.12)
    out = np.zeros(n)
    for i, (at, level) in enumerate(((0.0, 1.0), (0.007, 0.6), (0.019, 0.35), (0.031, 0.15))):
        crack = tick_noise(0.04, 2600.0 + 500 * i, 1.5, 0.0012, seed=50 + i)
        s.mix_into(out, level * crack / s.peak(crack), s.n_samples(at))
    t = s.timeline(n)
    out += 0.3 * np.sin(s.TAU * 420.0 * t) * np.exp(-t / 0.012)
    return s.fft_filter(out, lambda f: s.lowpass_resp(f, 6000.0, 2) * s.highpass_resp(f, 250.0, 2))


def shot002():
    """Score count-up tick: tiny, round and quiet; it repeats every frame."""
    n = s.n_samples(0.04)
    t = s.timeline(n)
    x = np.sin(s.TAU * 1400.0 * t) * np.exp(-t / 0.006) + 0.25 * np.sin(s.TAU * 2800.0 * t) * np.exp(-t / 0.003)
    return s.fft_filter(x, lambda f: s.lowpass_resp(f, 4000.0, 2))


def vowel(f0, length, formants, seed, bend=0.0):
    """A voiced blip: harmonics of f0 weighted by formant peaks (Hz, width)."""
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = f0 * (1.0 + bend * t / max(length, 1e-3))
    ph = s.phase_track(freq)
    out = np.zeros(n)
    for k in range(1, int(0.4 * s.SR / (f0 * (1 + max(bend, 0))))):
        fk = k * f0
        gain = sum(np.exp(-0.5 * ((fk - fc) / bw) ** 2) * lv for fc, bw, lv in formants) / k**0.3
        if gain > 1e-3:
            out += gain * np.sin(s.TAU * k * ph)
    return out


def paku001():
    """Kill count-up tick: a tiny cute munch, "pa-ku"."""
    n = s.n_samples(0.075)
    out = np.zeros(n)
    pop = tick_noise(0.01, 1200.0, 0.8, 0.0008, seed=61)
    s.mix_into(out, 0.6 * pop / s.peak(pop), 0)
    pa = vowel(620.0, 0.032, ((1100.0, 250.0, 1.0), (1800.0, 300.0, 0.6)), seed=62, bend=0.15)
    s.mix_into(out, s.fade(pa / s.peak(pa), 0.003, 0.008), s.n_samples(0.003))
    k = tick_noise(0.01, 2800.0, 1.5, 0.0008, seed=63)
    s.mix_into(out, 0.5 * k / s.peak(k), s.n_samples(0.041))
    ku = vowel(700.0, 0.026, ((450.0, 150.0, 1.0), (1000.0, 200.0, 0.4)), seed=64, bend=-0.1)
    s.mix_into(out, 0.7 * s.fade(ku / s.peak(ku), 0.003, 0.012), s.n_samples(0.046))
    return out


def swish(length, sweep, seed, crinkle, pan_from, pan_to, rise):
    """Paper through air: noise with a moving band and scattered crinkles."""
    n = s.n_samples(length)
    t = s.timeline(n)
    lo, hi = sweep
    x = s.noise(n, seed)
    x = s.moving_filter(x, lambda at: (lambda f, c=lo * (hi / lo) ** min(at / length, 1.0):
                                       s.bandpass_resp(f, c, 1.6) * s.highpass_resp(f, 700.0, 2)
                                       * s.lowpass_resp(f, 9000.0, 2)))
    r = np.random.default_rng(seed + 1)
    grit = np.ones(n)
    for at in r.uniform(0.0, length * 0.8, size=crinkle):
        i = s.n_samples(at)
        m = min(n - i, s.n_samples(0.006))
        grit[i : i + m] += r.uniform(0.5, 1.5) * np.exp(-np.arange(m) / (0.0012 * s.SR))
    env = np.where(t < rise, (t / rise) ** 1.5, np.exp(-(t - rise) / (0.22 * (length - rise))))
    x = x * grit * env
    p = np.linspace(pan_from, pan_to, n)
    angle = (p + 1.0) * np.pi / 4.0
    return np.vstack([x * np.cos(angle), x * np.sin(angle)])


def page000():
    """Page turned forward: a rising swish moving left to right."""
    return swish(0.42, (1400.0, 5200.0), seed=71, crinkle=6, pan_from=-0.5, pan_to=0.5, rise=0.14)


def page001():
    """Page turned back: a falling, grittier swish moving right to left."""
    return swish(0.36, (5600.0, 1700.0), seed=72, crinkle=10, pan_from=0.5, pan_to=-0.5, rise=0.09)


def voice_ready():
    """Hovering the start button: a small voice asks "Ready?"."""
    return voice.creature("Ready?", lift=(1.2, 1.5), pitch=95, speed=145)


def voice_go():
    """Starting a stage: a small voice cheers "Go!"."""
    return voice.creature("Go!", lift=(1.3, 1.4), pitch=95, speed=150)


def voice_unh():
    """Leaving the start button / pausing: a wordless, sinking "unh"."""
    return voice.creature("unh", lift=(1.35, 1.05), pitch=60, speed=110)


# name -> (recipe, peak dBFS)
EFFECTS = {
    "glass000": (glass000, PEAK_DB),
    "glass001": (glass001, -9.0),
    "glass003": (glass003, -11.0),
    "glass004": (glass004, PEAK_DB),
    "pansBottom000": (pansBottom000, PEAK_DB),
    "pansBottom001": (pansBottom001, -8.0),
    "break003": (break003, PEAK_DB),
    "break008": (break008, PEAK_DB),
    "shot002": (shot002, -14.0),
    "paku001": (paku001, -9.0),
    "page000": (page000, PEAK_DB),
    "page001": (page001, PEAK_DB),
    "voice_ready": (voice_ready, PEAK_DB),
    "voice_go": (voice_go, PEAK_DB),
    "voice_unh": (voice_unh, PEAK_DB),
}


def render(name):
    recipe, peak_db = EFFECTS[name]
    x = recipe()
    return s.normalize_peak(s.fade(x, 0.001, 0.008), peak_db)


def build(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for name in EFFECTS:
        path = os.path.join(out_dir, name + ".wav")
        s.write_wav(path, render(name))
        paths.append(path)
    return paths
