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


# ------------------------------------------------ the opening story and play


def wind000():
    """Marsh wind for the story's opening: gusts of air and a dry rustle of reeds.

    Stereo, about 4 s, with 0.3 s fades so re-triggering it back to back
    rises and falls like another gust instead of cutting.
    """
    length = 4.0
    n = s.n_samples(length)
    t = s.timeline(n)
    r = np.random.default_rng(301)
    # slow gusts: a few drifting sines, never fully still
    gust = 0.55 + 0.25 * np.sin(s.TAU * 0.31 * t + 0.4) + 0.15 * np.sin(s.TAU * 0.67 * t + 2.1)
    gust += 0.08 * np.sin(s.TAU * 1.3 * t + 4.0)
    gust = np.clip(gust, 0.15, None)
    out = np.zeros((2, n))
    for ch in range(2):
        air = s.noise(n, 310 + ch)
        # the whistle of the gust rises and falls with its strength
        air = s.moving_filter(air, lambda at, ch=ch: (
            lambda f, c=380.0 + 520.0 * float(np.interp(at, t, gust)) + 40.0 * ch:
            s.bandpass_resp(f, c, 0.9) * s.lowpass_resp(f, 2600.0, 2) * s.highpass_resp(f, 90.0, 2)),
            frame=2048)
        out[ch] = air / np.std(air) * gust
    # reeds: little rustles, each a flurry of dry grains, mostly when the gust is strong
    reeds = np.zeros(n)
    grain = 0
    for at in np.sort(r.uniform(0.25, length - 0.45, size=22)):
        if r.uniform() > np.interp(at, t, gust):
            continue
        span = r.uniform(0.06, 0.16)
        for g_at in np.sort(r.uniform(at, at + span, size=r.integers(8, 18))):
            i0 = s.n_samples(g_at)
            m = min(n - i0, s.n_samples(0.03))
            tau = r.uniform(0.002, 0.006)
            shape = 1.0 - np.exp(-np.arange(m) / (0.0006 * s.SR))  # no sharp edge
            reeds[i0 : i0 + m] += (r.uniform(0.3, 1.0) * shape * np.exp(-np.arange(m) / (tau * s.SR))
                                   * s.noise(m, 400 + grain))
            grain += 1
    reeds = s.fft_filter(reeds, lambda f: s.bandpass_resp(f, 3200.0, 1.1) * s.lowpass_resp(f, 6500.0, 4)
                         * s.highpass_resp(f, 1200.0, 2))
    reeds *= 0.5 / max(s.peak(reeds), 1e-9) * s.peak(out[0])
    for ch, side in ((0, -0.4), (1, 0.4)):
        out[ch] += reeds * (1.0 + side * np.sin(s.TAU * 0.2 * t))
    return s.fade(out, 0.3, 0.3)


def chime000():
    """Vorsk appears: a bright, airy bell chord that shimmers and fades slowly."""
    length = 2.0
    n = s.n_samples(length)
    out = np.zeros((2, n))
    r = np.random.default_rng(321)
    bell = (1.0, 2.0, 2.76, 4.07, 5.4)  # a small bell's partials, bright but round
    for i, p in enumerate((74, 78, 81, 86, 88, 93)):  # D, F#, A, D, E, A: D add9, high up
        f = s.midi_hz(p) * (1 + r.uniform(-0.001, 0.001))
        ring = strike(f, length, bell, (1.0, 0.4, 0.35, 0.2, 0.12), (0.9, 0.55, 0.35, 0.18, 0.1),
                      seed=330 + i, attack=0.003, shimmer=0.002)
        s.mix_into(out, s.pan(ring * (0.9 - 0.07 * i), -0.6 + 0.24 * i), s.n_samples(0.035 * i))
    # air: a breath of high noise that blooms with the chord and fades
    t = s.timeline(n)
    air = s.noise(n, 340)
    air = s.fft_filter(air, lambda f: s.bandpass_resp(f, 8000.0, 0.7) * s.highpass_resp(f, 3000.0, 2))
    air *= (1.0 - np.exp(-t / 0.08)) * np.exp(-t / 0.5)
    out += s.pan(0.03 * air / np.std(air) * s.peak(out), 0.0)
    # glitter: tiny high tings scattered over the first second
    for i in range(16):
        f = r.choice((4699.0, 5274.0, 5920.0, 7040.0, 7902.0, 9397.0)) * (1 + r.uniform(-0.003, 0.003))
        ting = strike(f, 0.4, (1.0,), (1.0,), (0.1,), seed=350 + i, attack=0.002)
        at = s.n_samples(0.05 + 0.06 * i + r.uniform(0.0, 0.03))
        s.mix_into(out, s.pan(0.4 * 0.9**i * ting, r.uniform(-0.8, 0.8)), at)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 300.0, 2))
    ir = s.reverb_ir(seconds=2.0, rt60=1.6, predelay=0.015, damping=0.65, seed=322)
    wet = s.convolve(0.5 * (out[0] + out[1]), ir)[:, :n] * s.db(-7.0)
    return s.fade(out + wet, 0.001, 0.6)


def wing000():
    """Vorsk flutters: three quick, soft beats of small wings."""
    length = 0.4
    n = s.n_samples(length)
    out = np.zeros(n)
    t_beat = s.timeline(s.n_samples(0.09))
    for i, (at, level) in enumerate(((0.0, 1.0), (0.075, 0.8), (0.15, 0.62), (0.225, 0.38))):
        puff = s.noise(t_beat.size, 360 + i)
        # each downstroke: air pushed fast, then let go
        env = np.sin(np.pi * np.clip(t_beat / 0.018, 0, 1) / 2) ** 2 * np.exp(-t_beat / 0.022)
        centre = 1100.0 + 180.0 * i
        puff = s.fft_filter(puff * env, lambda f, c=centre: s.bandpass_resp(f, c, 0.8)
                            * s.lowpass_resp(f, 4000.0, 2))
        s.mix_into(out, level * puff / s.peak(puff), s.n_samples(at))
    # a faint papery flick on each stroke
    for i, at in enumerate((0.004, 0.079, 0.154)):
        flick = tick_noise(0.02, 5200.0, 1.5, 0.0012, seed=370 + i)
        s.mix_into(out, 0.08 * flick / s.peak(flick), s.n_samples(at))
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 250.0, 2))


def bubble(f0, length, rise, tau, seed):
    """A single water bubble: a sine whose pitch climbs as it rings out."""
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = f0 * (1.0 + rise * t / length)
    x = np.sin(s.TAU * s.phase_track(freq) + np.random.default_rng(seed).uniform(0, s.TAU))
    x *= np.exp(-t / tau)
    return s.fade(x, 0.002, 0.3 * length)


def splash000():
    """A small step into shallow water: a soft slap of water and a few bubbles."""
    length = 0.5
    n = s.n_samples(length)
    t = s.timeline(n)
    r = np.random.default_rng(381)
    # the slap and spray: noise that swells for a moment and dies away
    body = s.noise(n, 382) * (1.0 - np.exp(-t / 0.006)) * np.exp(-t / 0.07)
    body = s.moving_filter(body, lambda at: (lambda f, c=1800.0 * np.exp(-at / 0.12) + 600.0:
                                             s.bandpass_resp(f, c, 0.7) * s.lowpass_resp(f, 5000.0, 2)))
    out = 0.8 * body / s.peak(body)
    # bubbles and drops, falling back into the water
    for i in range(9):
        at = r.uniform(0.01, 0.3)
        f0 = r.uniform(500.0, 1400.0) if i < 6 else r.uniform(1600.0, 2600.0)
        b = bubble(f0, 0.12, r.uniform(0.3, 0.8), r.uniform(0.012, 0.03), seed=390 + i)
        s.mix_into(out, r.uniform(0.25, 0.55) * (1.0 - at) * b, s.n_samples(at))
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 150.0, 2))


def rumble000():
    """The fen giant stirs: a deep rumble that swells and sinks, with a wet groan.

    Mostly 40-120 Hz, with a band of 200-400 Hz texture so it still shows on
    small speakers that cannot play the low part.
    """
    length = 3.0
    n = s.n_samples(length)
    t = s.timeline(n)
    swell = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 1.5 * (1.0 - np.exp(-t / 0.4))
    swell *= 1.0 + 0.12 * np.sin(s.TAU * 1.7 * t)  # a slow shudder
    # the rumble: low noise, rolling
    low = s.noise(n + s.n_samples(0.5), 401)
    low = s.fft_filter(low, lambda f: s.lowpass_resp(f, 95.0, 3) * s.highpass_resp(f, 38.0, 3))
    low = low[s.n_samples(0.5):]
    low /= np.std(low)
    # a deep tone under it, sagging a little as the giant shifts
    freq = 52.0 * (1.0 - 0.06 * t / length) * (1.0 + 0.01 * np.sin(s.TAU * 0.9 * t))
    tone = np.sin(s.TAU * s.phase_track(freq)) + 0.35 * np.sin(s.TAU * 2.0 * s.phase_track(freq) + 0.5)
    # the groan: a buzzy low voice through a slowly moving throat, made wet by wobble
    gf = 68.0 * (1.0 + 0.1 * np.sin(np.pi * t / length)) * (1.0 - 0.08 * t / length)
    wob = 1.0 + 0.012 * np.sin(s.TAU * 6.5 * t) * np.clip((t - 0.6) / 0.8, 0, 1)
    ph = s.phase_track(gf * wob)
    groan = s.table_osc(s.wavetable(s.saw_harmonics(68.0, 600.0, count=20)), ph)
    groan = s.moving_filter(groan, lambda at: (lambda f, c=250.0 + 110.0 * np.sin(np.pi * at / length):
                                               s.bandpass_resp(f, c, 2.5) + 0.25 * s.lowpass_resp(f, 120.0, 2)))
    groan /= np.std(groan)
    gurgle = np.clip(1.0 + 0.5 * s.fft_filter(s.noise(n, 402), lambda f: s.lowpass_resp(f, 12.0, 2))
                     / 0.02, 0.3, 2.0)
    texture = s.fft_filter(s.noise(n, 403), lambda f: s.bandpass_resp(f, 290.0, 1.6))
    texture /= np.std(texture)
    groan_env = np.clip((t - 0.5) / 1.0, 0, 1) * np.exp(-np.maximum(t - 2.1, 0) / 0.35)
    mix = (1.0 * low + 0.7 * tone) * swell + 0.45 * groan * gurgle * groan_env * swell ** 0.5
    mix += 0.16 * texture * swell
    mix = s.fft_filter(mix, lambda f: s.highpass_resp(f, 36.0, 4) * s.lowpass_resp(f, 900.0, 2))
    return s.fade(mix, 0.05, 0.3)


def sparkle000():
    """A small sparkle or pickup: three or four quick glittering tings."""
    length = 0.3
    n = s.n_samples(length)
    out = np.zeros((2, n))
    for i, (p, at, lv, side) in enumerate(((100, 0.0, 1.0, -0.3), (104, 0.035, 0.8, 0.3),
                                            (107, 0.07, 0.65, -0.1), (112, 0.1, 0.4, 0.25))):
        ting = strike(s.midi_hz(p), length - at, (1.0, 2.76), (1.0, 0.15), (0.05, 0.02),
                      seed=410 + i, attack=0.0015)
        s.mix_into(out, s.pan(lv * ting, side), s.n_samples(at))
    air = tick_noise(length, 9000.0, 0.8, 0.04, seed=420)
    out += s.pan(0.08 * air / s.peak(air), 0.0)
    return s.fade(out, 0.001, 0.08)


def pop000():
    """A soft puff of dust: a round little pop with a breath of air."""
    length = 0.2
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 150.0 + 260.0 * np.exp(-t / 0.012)
    body = np.sin(s.TAU * s.phase_track(freq)) * np.exp(-t / 0.03)
    a = s.n_samples(0.002)
    body[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    puff = s.noise(n, 431) * (1.0 - np.exp(-t / 0.004)) * np.exp(-t / 0.045)
    puff = s.fft_filter(puff, lambda f: s.bandpass_resp(f, 1400.0, 0.6) * s.lowpass_resp(f, 3500.0, 2))
    out = body + 0.45 * puff / s.peak(puff)
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 80.0, 2))


def blip(f, length, seed):
    """A warm, rounded note: fundamental with a soft octave and twelfth."""
    n = s.n_samples(length)
    t = s.timeline(n)
    vib = 1.0 + 0.004 * np.sin(s.TAU * 9.0 * t)
    ph = s.phase_track(f * vib)
    tone = np.sin(s.TAU * ph) + 0.25 * np.sin(s.TAU * 2 * ph) + 0.08 * np.sin(s.TAU * 3 * ph)
    env = (1.0 - np.exp(-t / 0.006)) * np.exp(-t / (0.35 * length))
    return s.fade(tone * env, 0.002, 0.02)


def heart000():
    """Love points: a warm two-note blip, a fourth up."""
    n = s.n_samples(0.3)
    out = np.zeros(n)
    s.mix_into(out, 0.8 * blip(s.midi_hz(76), 0.11, seed=441), 0)  # E5
    s.mix_into(out, blip(s.midi_hz(81), 0.22, seed=442), s.n_samples(0.075))  # A5
    return s.fft_filter(out, lambda f: s.lowpass_resp(f, 3500.0, 2))


def levelUp000():
    """Level up: a quick rising arpeggio of bells over a rising shimmer."""
    length = 0.9
    n = s.n_samples(length)
    out = np.zeros((2, n))
    notes = (74, 78, 81, 86, 90, 93, 98)  # D major, climbing two octaves
    for i, p in enumerate(notes):
        ring = strike(s.midi_hz(p), length, (1.0, 2.0, 3.0, 4.16), (1.0, 0.25, 0.12, 0.06),
                      (0.35, 0.15, 0.08, 0.04), seed=450 + i, attack=0.002)
        s.mix_into(out, s.pan(ring * (0.75 + 0.04 * i), -0.5 + i / 6.0), s.n_samples(0.055 * i))
    top = sum(strike(s.midi_hz(p), 0.6, (1.0, 2.0), (1.0, 0.2), (0.3, 0.1), seed=460 + p)
              for p in (93, 98, 102))
    s.mix_into(out, s.pan(0.45 * top, 0.0), s.n_samples(0.4))
    t = s.timeline(n)
    sh = s.noise(n, 470)
    sh = s.moving_filter(sh, lambda at: (lambda f, c=2500.0 * (3.5 ** min(at / 0.45, 1.0)):
                                         s.bandpass_resp(f, c, 1.2)))
    sh *= np.clip(t / 0.4, 0, 1) ** 2 * np.exp(-np.maximum(t - 0.4, 0) / 0.12)
    out += s.pan(0.1 * sh / np.std(sh) * 0.1, 0.0)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 200.0, 2))
    ir = s.reverb_ir(seconds=1.0, rt60=0.9, predelay=0.01, damping=0.6, seed=471)
    wet = s.convolve(0.5 * (out[0] + out[1]), ir)[:, :n] * s.db(-9.0)
    return s.fade(out + wet, 0.001, 0.2)


def hit000():
    """A light hit on an enemy: a soft, muffled thwack (it repeats often)."""
    length = 0.15
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 105.0 + 120.0 * np.exp(-t / 0.01)
    body = np.sin(s.TAU * s.phase_track(freq)) * np.exp(-t / 0.035)
    a = s.n_samples(0.0015)
    body[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    slap = s.noise(n, 481) * np.exp(-t / 0.008)
    slap = s.fft_filter(slap, lambda f: s.bandpass_resp(f, 700.0, 0.7) * s.lowpass_resp(f, 2200.0, 2))
    out = body + 0.55 * slap / s.peak(slap)
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 60.0, 2) * s.lowpass_resp(f, 3000.0, 2))


def _small_room(x, seconds=0.6, level_db=-12.0, seed=501):
    """A touch of marsh air round a stereo effect, cut to the effect's length."""
    x = s.as_stereo(x)
    ir = s.reverb_ir(seconds=seconds, rt60=seconds * 0.8, predelay=0.008, damping=0.65, seed=seed)
    wet = s.convolve(0.5 * (x[0] + x[1]), ir)[:, : x.shape[1]] * s.db(level_db)
    return x + wet


def plop000():
    """A newt surfaces: a round little water plop and a bubble."""
    length = 0.3
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 320.0 + 520.0 * (1.0 - np.exp(-t / 0.03))  # the cavity closing: pitch climbs
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.003)) * np.exp(-t / 0.045)
    drip = np.zeros(n)
    s.mix_into(drip, 0.35 * bubble(1150.0, 0.1, 0.6, 0.02, seed=511), s.n_samples(0.07))
    wet = s.noise(n, 512) * np.exp(-t / 0.012)
    wet = s.fft_filter(wet, lambda f: s.bandpass_resp(f, 1800.0, 0.8) * s.lowpass_resp(f, 4000.0, 2))
    out = body + drip + 0.15 * wet / s.peak(wet)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 120.0, 2) * s.lowpass_resp(f, 5000.0, 2))
    return _small_room(s.pan(out, -0.05), 0.5, -14.0, 513)


def bloop000():
    """A newt is beaten: a falling, rubbery bloop and a couple of bubbles popping away."""
    length = 0.35
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 620.0 * np.exp(-t / 0.09) + 170.0
    ph = s.phase_track(freq)
    tone = np.sin(s.TAU * ph) + 0.2 * np.sin(s.TAU * 2 * ph)
    tone *= (1.0 - np.exp(-t / 0.004)) * np.exp(-t / 0.08)
    out = tone
    for i, (at, f0) in enumerate(((0.09, 900.0), (0.15, 1300.0), (0.2, 1050.0))):
        s.mix_into(out, 0.3 * bubble(f0, 0.08, 0.5, 0.015, seed=521 + i), s.n_samples(at))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 110.0, 2) * s.lowpass_resp(f, 4500.0, 2))
    return _small_room(s.pan(out, 0.05), 0.5, -15.0, 524)


def chitter000():
    """A beetle scrambles out: a soft dry chitter of tiny clicks and a woody tap."""
    length = 0.3
    n = s.n_samples(length)
    out = np.zeros(n)
    r = np.random.default_rng(531)
    at = 0.0
    for i in range(7):
        click = tick_noise(0.03, 2900.0 + r.uniform(-500, 500), 2.0, 0.0016, seed=532 + i)
        s.mix_into(out, (0.9 - 0.09 * i) * click / s.peak(click), s.n_samples(at))
        at += r.uniform(0.022, 0.034)
    tap = knock(520.0, 0.12, (0.025, 0.015, 0.01, 0.006), 0.2, seed=540)
    s.mix_into(out, 0.6 * tap / s.peak(tap), 0)
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 6000.0, 2) * s.highpass_resp(f, 200.0, 2))
    return s.fade(out, 0.001, 0.05)


def clack000():
    """A beetle is beaten: a hollow clack of its shell and a rattle of pieces landing."""
    length = 0.35
    n = s.n_samples(length)
    out = np.zeros(n)
    main = knock(360.0, 0.3, (0.06, 0.03, 0.018, 0.01), 0.45, seed=551)
    s.mix_into(out, main / s.peak(main), 0)
    r = np.random.default_rng(552)
    for i in range(4):
        at = 0.05 + 0.045 * i + r.uniform(0, 0.015)
        bit = knock(700.0 + 130.0 * i, 0.08, (0.015, 0.01, 0.006, 0.004), 0.2, seed=553 + i)
        s.mix_into(out, (0.35 - 0.06 * i) * bit / s.peak(bit), s.n_samples(at))
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 4500.0, 2))
    return _small_room(s.pan(out, 0.0), 0.5, -16.0, 558)


def splash001():
    """An eel slips in: a quick swish of water moving past, with a slap at its start."""
    length = 0.5
    n = s.n_samples(length)
    t = s.timeline(n)
    swish = s.noise(n, 561) * np.sin(np.pi * np.clip(t / 0.42, 0, 1)) ** 1.5
    swish = s.moving_filter(swish, lambda at: (lambda f, c=700.0 + 1400.0 * np.sin(np.pi * min(at / 0.42, 1.0)):
                                               s.bandpass_resp(f, c, 0.9) * s.lowpass_resp(f, 4500.0, 2)))
    swish /= s.peak(swish)
    slap = s.noise(n, 562) * (1.0 - np.exp(-t / 0.003)) * np.exp(-t / 0.03)
    slap = s.fft_filter(slap, lambda f: s.bandpass_resp(f, 900.0, 0.7))
    mono = 0.7 * swish + 0.5 * slap / s.peak(slap)
    for i in range(4):
        s.mix_into(mono, 0.2 * bubble(700.0 + 220.0 * i, 0.08, 0.5, 0.018, seed=563 + i),
                   s.n_samples(0.2 + 0.05 * i))
    mono = s.fft_filter(mono, lambda f: s.highpass_resp(f, 150.0, 2))
    # The swish moves across, left to right.
    pos = np.clip(t / length * 1.6 - 0.8, -0.8, 0.8)
    angle = (pos + 1) * np.pi / 4
    return np.vstack([mono * np.cos(angle), mono * np.sin(angle)]) * np.sqrt(2.0)


def gurgle000():
    """An eel is beaten: it sinks in a string of bubbles, rising in pitch as they go."""
    length = 0.6
    n = s.n_samples(length)
    out = np.zeros(n)
    r = np.random.default_rng(571)
    at = 0.0
    for i in range(9):
        f0 = 380.0 + 90.0 * i + r.uniform(-40, 40)
        b = bubble(f0, 0.11, r.uniform(0.4, 0.9), r.uniform(0.015, 0.03), seed=572 + i)
        s.mix_into(out, (0.9 - 0.07 * i) * b, s.n_samples(at))
        at += r.uniform(0.035, 0.055)
    t = s.timeline(n)
    murmur = s.noise(n, 590) * np.exp(-t / 0.15)
    murmur = s.fft_filter(murmur, lambda f: s.lowpass_resp(f, 500.0, 2))
    out += 0.2 * murmur / s.peak(murmur)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 90.0, 2) * s.lowpass_resp(f, 4000.0, 2))
    return _small_room(s.pan(out, 0.0), 0.6, -14.0, 591)


def chime001():
    """A wisp kindles: two soft glassy tones that swell in, a fifth apart, with a breath."""
    length = 0.8
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    for i, (p, side) in enumerate(((81, -0.35), (88, 0.35))):  # A5, E6
        ring = strike(s.midi_hz(p), length, (1.0, 2.0, 3.01), (1.0, 0.18, 0.06),
                      (0.4, 0.15, 0.06), seed=601 + i, attack=0.03)
        swell = np.clip(t / (0.05 + 0.04 * i), 0, 1)
        s.mix_into(out, s.pan(ring * swell * (1.0 - 0.25 * i), side), s.n_samples(0.03 * i))
    air = s.noise(n, 603) * np.sin(np.pi * np.clip(t / 0.5, 0, 1)) ** 2
    air = s.fft_filter(air, lambda f: s.bandpass_resp(f, 6500.0, 1.0))
    out += s.pan(0.06 * air / s.peak(air), 0.0)
    return s.fade(_small_room(out, 0.9, -10.0, 604), 0.002, 0.25)


def chime002():
    """A wisp goes out: a soft glassy tone sliding down and fading like a breath."""
    length = 0.8
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = s.midi_hz(88) * (1.0 - 0.12 * (1.0 - np.exp(-t / 0.25)))
    ph = s.phase_track(freq)
    tone = (np.sin(s.TAU * ph) + 0.15 * np.sin(s.TAU * 2 * ph + 0.4)) * np.exp(-t / 0.22)
    a = s.n_samples(0.004)
    tone[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    under = strike(s.midi_hz(76), length, (1.0, 2.0), (1.0, 0.1), (0.25, 0.08), seed=611,
                   attack=0.01)
    breath = s.noise(n, 612) * np.exp(-t / 0.12)
    breath = s.fft_filter(breath, lambda f: s.bandpass_resp(f, 3000.0, 0.8))
    out = s.pan(tone, 0.2) + s.pan(0.45 * under, -0.2) + s.pan(0.05 * breath / s.peak(breath), 0.0)
    return s.fade(_small_room(out, 0.9, -10.0, 613), 0.002, 0.3)


# ---------------------------------------------------------------------------------------------
# The fight: the heroes' weapons, the creatures' shots, the heroes' falls. Shots repeat all
# through a stage, so they are short, soft and keep their energy low and round.


def needle000():
    """A needle flicks out: the tiniest dry tick (it repeats every few frames)."""
    n = s.n_samples(0.05)
    t = s.timeline(n)
    x = np.sin(s.TAU * s.phase_track(2100.0 - 600.0 * t / 0.05)) * np.exp(-t / 0.007)
    tick = tick_noise(0.05, 3800.0, 1.5, 0.0015, seed=701)
    x += 0.35 * tick / s.peak(tick)
    return s.fft_filter(x, lambda f: s.lowpass_resp(f, 5000.0, 2) * s.highpass_resp(f, 300.0, 2))


def lance000():
    """A reed lance is thrown: a rising swish of air ending in a light woody tick."""
    length = 0.28
    n = s.n_samples(length)
    t = s.timeline(n)
    air = s.noise(n, 711) * np.sin(np.pi * np.clip(t / 0.22, 0, 1)) ** 2
    air = s.moving_filter(air, lambda at: (lambda f, c=900.0 + 2400.0 * min(at / 0.22, 1.0):
                                           s.bandpass_resp(f, c, 1.1)))
    out = 0.8 * air / s.peak(air)
    tap = knock(640.0, 0.08, (0.02, 0.012, 0.008, 0.005), 0.2, seed=712)
    s.mix_into(out, 0.5 * tap / s.peak(tap), 0)
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 6000.0, 2) * s.highpass_resp(f, 200.0, 2))
    return s.fade(out, 0.002, 0.05)


def seedPop000():
    """A seed pod is flung: a hollow woody thup."""
    x = knock(240.0, 0.16, (0.05, 0.025, 0.015, 0.008), 0.6, seed=721)
    return s.fft_filter(x, lambda f: s.lowpass_resp(f, 3000.0, 2))


def burst000():
    """A seed pod bursts: a soft round boom with a crackle of husks."""
    length = 0.4
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 70.0 + 160.0 * np.exp(-t / 0.02)
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.002)) * np.exp(-t / 0.09)
    puff = s.noise(n, 731) * (1.0 - np.exp(-t / 0.003)) * np.exp(-t / 0.06)
    puff = s.fft_filter(puff, lambda f: s.lowpass_resp(f, 1800.0, 2))
    out = body + 0.5 * puff / s.peak(puff)
    r = np.random.default_rng(732)
    for i in range(6):
        crack = tick_noise(0.03, r.uniform(1800.0, 3000.0), 1.5, 0.0015, seed=733 + i)
        s.mix_into(out, r.uniform(0.1, 0.22) * crack / s.peak(crack),
                   s.n_samples(0.02 + 0.035 * i + r.uniform(0, 0.01)))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 50.0, 2) * s.lowpass_resp(f, 4500.0, 2))
    return _small_room(s.fade(out, 0.001, 0.1), 0.5, -14.0, 739)


def petal000():
    """A fan of petals: a soft papery flutter."""
    length = 0.2
    n = s.n_samples(length)
    t = s.timeline(n)
    flutter = s.noise(n, 741) * (0.6 + 0.4 * np.sin(s.TAU * 38.0 * t)) * \
        np.sin(np.pi * np.clip(t / 0.18, 0, 1)) ** 2
    flutter = s.fft_filter(flutter, lambda f: s.bandpass_resp(f, 2600.0, 0.9))
    ting = strike(s.midi_hz(86), length, (1.0, 2.76), (1.0, 0.1), (0.04, 0.015), seed=742,
                  attack=0.003)
    out = 0.8 * flutter / s.peak(flutter) + 0.25 * ting
    return s.fade(s.fft_filter(out, lambda f: s.lowpass_resp(f, 7000.0, 2)), 0.002, 0.05)


def wisp000():
    """A wisp is loosed: a soft glassy tone swooping up."""
    length = 0.3
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = s.midi_hz(79) * (1.0 + 0.5 * (1.0 - np.exp(-t / 0.06)))
    tone = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.01)) * np.exp(-t / 0.08)
    air = s.noise(n, 751) * np.exp(-t / 0.05)
    air = s.fft_filter(air, lambda f: s.bandpass_resp(f, 4000.0, 1.0))
    out = tone + 0.12 * air / s.peak(air)
    return s.fade(_small_room(s.pan(out, 0.0), 0.5, -14.0, 752), 0.002, 0.08)


def spore000():
    """A spore puff is blown out: a damp, breathy pff."""
    length = 0.2
    n = s.n_samples(length)
    t = s.timeline(n)
    breath = s.noise(n, 761) * (1.0 - np.exp(-t / 0.006)) * np.exp(-t / 0.05)
    breath = s.fft_filter(breath, lambda f: s.bandpass_resp(f, 1100.0, 0.7))
    body = np.sin(s.TAU * s.phase_track(180.0 + 120.0 * np.exp(-t / 0.02))) * np.exp(-t / 0.03)
    out = breath / s.peak(breath) + 0.4 * body
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 80.0, 2) * s.lowpass_resp(f, 3000.0, 2))


def spit000():
    """An eel spits: a wet little ptoo and a bubble."""
    length = 0.22
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 420.0 + 380.0 * (1.0 - np.exp(-t / 0.02))
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.002)) * np.exp(-t / 0.03)
    wet = s.noise(n, 771) * np.exp(-t / 0.012)
    wet = s.fft_filter(wet, lambda f: s.bandpass_resp(f, 1500.0, 0.8))
    out = body + 0.5 * wet / s.peak(wet)
    s.mix_into(out, 0.3 * bubble(900.0, 0.08, 0.6, 0.015, seed=772), s.n_samples(0.06))
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 120.0, 2) * s.lowpass_resp(f, 3500.0, 2))


def glob000():
    """A beetle lobs a glob: a thick squelch."""
    length = 0.25
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 160.0 + 200.0 * np.exp(-t / 0.03)
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.004)) * np.exp(-t / 0.05)
    squish = s.noise(n, 781) * (1.0 - np.exp(-t / 0.01)) * np.exp(-t / 0.05)
    squish = s.moving_filter(squish, lambda at: (lambda f, c=500.0 + 900.0 * min(at / 0.1, 1.0):
                                                 s.bandpass_resp(f, c, 1.2)))
    out = body + 0.6 * squish / s.peak(squish)
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 70.0, 2) * s.lowpass_resp(f, 2500.0, 2))


def splat000():
    """A creature's shot lands on a hero: a soft wet splat."""
    length = 0.2
    n = s.n_samples(length)
    t = s.timeline(n)
    slap = s.noise(n, 791) * (1.0 - np.exp(-t / 0.002)) * np.exp(-t / 0.035)
    slap = s.fft_filter(slap, lambda f: s.bandpass_resp(f, 800.0, 0.6))
    thud = np.sin(s.TAU * s.phase_track(130.0 + 90.0 * np.exp(-t / 0.01))) * np.exp(-t / 0.04)
    out = slap / s.peak(slap) + 0.6 * thud
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 70.0, 2) * s.lowpass_resp(f, 3000.0, 2))


def vorskDown000():
    """Vorsk goes down: a glassy chime falling away, with a breath of air."""
    length = 0.9
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    for i, (p, side) in enumerate(((88, -0.3), (84, 0.0), (79, 0.3))):
        ring = strike(s.midi_hz(p), length - 0.09 * i, (1.0, 2.0, 3.01), (1.0, 0.2, 0.06),
                      (0.25, 0.1, 0.04), seed=801 + i, attack=0.003)
        s.mix_into(out, s.pan((1.0 - 0.15 * i) * ring, side), s.n_samples(0.09 * i))
    breath = s.noise(n, 805) * np.sin(np.pi * np.clip(t / 0.6, 0, 1)) ** 2
    breath = s.moving_filter(breath, lambda at: (lambda f, c=5000.0 - 3500.0 * min(at / 0.6, 1.0):
                                                 s.bandpass_resp(f, c, 1.0)))
    out += s.pan(0.08 * breath / s.peak(breath), 0.0)
    return s.fade(_small_room(out, 0.9, -10.0, 806), 0.002, 0.25)


def lanternBreak000():
    """Tavik falls: the lantern's glass breaks over a low, soft thud."""
    length = 1.0
    n = s.n_samples(length)
    t = s.timeline(n)
    thud = np.sin(s.TAU * s.phase_track(60.0 + 60.0 * np.exp(-t / 0.03))) * \
        (1.0 - np.exp(-t / 0.003)) * np.exp(-t / 0.15)
    out = s.pan(thud, 0.0)
    r = np.random.default_rng(811)
    for i in range(10):
        f = r.choice((2637.0, 3136.0, 3520.0, 4186.0, 4699.0)) * (1 + r.uniform(-0.01, 0.01))
        shard = strike(f, 0.3, GLASS[:3], (1.0, 0.3, 0.1), (0.06, 0.025, 0.012), seed=812 + i,
                       attack=0.001)
        s.mix_into(out, s.pan(0.3 * 0.85 ** i * shard, r.uniform(-0.7, 0.7)),
                   s.n_samples(0.01 + 0.05 * i + r.uniform(0, 0.02)))
    crash = tick_noise(0.2, 5000.0, 0.7, 0.03, seed=830)
    s.mix_into(out, s.pan(0.2 * crash / s.peak(crash), 0.0), 0)
    return s.fade(_small_room(out, 1.0, -10.0, 831), 0.001, 0.3)


# ---------------------------------------------------------------------------------------------
# Items: eaten, taken, thrown down and lost many times a minute, so short, round and low on
# top; each in its own register so they never blur together.


def munch000():
    """Food eaten: a soft little "nom", a round munch with a warm blip on top."""
    n = s.n_samples(0.16)
    out = np.zeros(n)
    crunch = tick_noise(0.02, 1500.0, 0.9, 0.003, seed=901)
    s.mix_into(out, 0.35 * crunch / s.peak(crunch), 0)
    nom = vowel(330.0, 0.07, ((600.0, 180.0, 1.0), (1200.0, 260.0, 0.35)), seed=902,
                bend=0.08)
    s.mix_into(out, s.fade(nom / s.peak(nom), 0.004, 0.02), s.n_samples(0.004))
    s.mix_into(out, 0.45 * blip(s.midi_hz(79), 0.08, seed=903), s.n_samples(0.05))  # G5
    return s.fft_filter(out, lambda f: s.lowpass_resp(f, 3000.0, 2) * s.highpass_resp(f, 120.0, 2))


def pickUp000():
    """A weapon taken: a wooden tock and a rising pair of soft glassy notes."""
    length = 0.26
    n = s.n_samples(length)
    out = np.zeros((2, n))
    tock = knock(520.0, 0.08, (0.03, 0.015, 0.008, 0.004), 0.25, seed=911)
    s.mix_into(out, s.pan(0.55 * tock / s.peak(tock), -0.1), 0)
    for i, (p, at) in enumerate(((81, 0.02), (88, 0.07))):  # A5, E6
        ting = strike(s.midi_hz(p), length - at, (1.0, 2.76), (1.0, 0.12), (0.06, 0.02),
                      seed=912 + i, attack=0.002)
        s.mix_into(out, s.pan(0.6 * ting, -0.2 + 0.4 * i), s.n_samples(at))
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 5000.0, 2))
    return s.fade(out, 0.001, 0.06)


def dump000():
    """A weapon thrown down: a dull wooden thud in the mud and a breath of dust."""
    n = s.n_samples(0.2)
    t = s.timeline(n)
    thud = knock(190.0, 0.2, (0.05, 0.025, 0.012, 0.006), 0.5, seed=921)
    dust = s.noise(n, 922) * (1.0 - np.exp(-t / 0.006)) * np.exp(-t / 0.05)
    dust = s.fft_filter(dust, lambda f: s.bandpass_resp(f, 900.0, 0.7))
    out = thud / s.peak(thud) + 0.25 * dust / s.peak(dust)
    return s.fft_filter(out, lambda f: s.lowpass_resp(f, 2500.0, 2))


def crumble000():
    """A weapon crumbles away: a dry patter of tiny crumbs settling, falling in pitch."""
    length = 0.36
    n = s.n_samples(length)
    out = np.zeros((2, n))
    r = np.random.default_rng(931)
    for i in range(9):
        at = 0.012 + 0.03 * i + r.uniform(0.0, 0.015)
        f0 = 900.0 * 0.93 ** i * r.uniform(0.9, 1.1)
        bit = knock(f0, 0.05, (0.012, 0.006, 0.003, 0.002), 0.4, seed=932 + i)
        s.mix_into(out, s.pan(0.8 ** i * bit / s.peak(bit), r.uniform(-0.5, 0.5)),
                   s.n_samples(at))
    grit = tick_noise(length, 1800.0, 0.6, 0.08, seed=945)
    s.mix_into(out, s.pan(0.15 * grit / s.peak(grit), 0.0), 0)
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 3500.0, 2) * s.highpass_resp(f, 120.0, 2))
    return s.fade(out, 0.001, 0.08)


# ---------------------------------------------------------------------------------------------
# The bosses: Old Mudjaw of the Reed Maze and the fen giant of Wisp Hollow. Their coming and
# going are big and heard once; their shots come in volleys, so those stay short and round.


def _low_rumble(n, seed, lo=38.0, hi=110.0):
    """Rolling low noise, levelled to unit deviation."""
    pad = s.n_samples(0.5)
    low = s.noise(n + pad, seed)
    low = s.fft_filter(low, lambda f: s.lowpass_resp(f, hi, 3) * s.highpass_resp(f, lo, 3))
    low = low[pad:]
    return low / np.std(low)


def _groan(t, f_start, f_end, length, formants, seed, buzz=0.5):
    """A big throat's voice sliding from f_start to f_end: buzzy harmonics shaped by formant
    peaks, with a slow wobble."""
    glide = np.clip(t / length, 0, 1)
    f = f_start * (f_end / f_start) ** glide * (1.0 + 0.015 * np.sin(s.TAU * 5.5 * t))
    ph = s.phase_track(f)
    out = np.zeros_like(t)
    for k in range(1, 40):
        centre = k * np.mean(f)
        gain = sum(np.exp(-0.5 * ((centre - fc) / bw) ** 2) * lv for fc, bw, lv in formants)
        gain = gain / k ** (1.0 - buzz * 0.5) + 0.02 / k
        out += gain * np.sin(s.TAU * k * ph + 0.3 * k)
    return out / max(s.peak(out), 1e-9)


def _surge(n, seed, centre_from, centre_to, tau_in, tau_out):
    """Water heaving: noise through a band that moves, swelling and dying away."""
    t = s.timeline(n)
    length = n / s.SR
    x = s.noise(n, seed) * (1.0 - np.exp(-t / tau_in)) * np.exp(-t / tau_out)
    x = s.moving_filter(x, lambda at: (lambda f, c=centre_from * (centre_to / centre_from) **
                                       min(at / length, 1.0):
                                       s.bandpass_resp(f, c, 0.7) * s.lowpass_resp(f, 5000.0, 2)))
    return x / max(s.peak(x), 1e-9)


def _bells(notes, length, spacing, seed, levels=(1.0, 0.3, 0.1), decays=(0.6, 0.2, 0.08)):
    """A rising spread of soft glassy bells, panned across."""
    n = s.n_samples(length)
    out = np.zeros((2, n))
    for i, p in enumerate(notes):
        ring_ = strike(s.midi_hz(p), length - spacing * i, (1.0, 2.0, 3.01), levels, decays,
                       seed=seed + i, attack=0.004)
        s.mix_into(out, s.pan(ring_ * (1.0 - 0.05 * i), -0.6 + 1.2 * i / max(1, len(notes) - 1)),
                   s.n_samples(spacing * i))
    return out


def mudjawRise000():
    """Old Mudjaw comes up: a rumble, the water heaving up off its back, a deep croaking
    bellow and the spray falling back."""
    length = 2.4
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    swell = np.sin(np.pi * np.clip(t / 1.6, 0, 1)) ** 1.2
    s.mix_into(out, s.pan(0.5 * _low_rumble(n, 1701) * swell, 0.0), 0)
    surge = _surge(n, 1702, 300.0, 1400.0, 0.15, 0.5)
    s.mix_into(out, s.pan(0.8 * surge, -0.15), 0)
    bellow_len = 1.3
    bn = s.n_samples(bellow_len)
    bt = s.timeline(bn)
    bellow = _groan(bt, 78.0, 58.0, bellow_len, ((420.0, 160.0, 1.0), (900.0, 220.0, 0.5),
                                                 (2200.0, 400.0, 0.12)), 1703)
    bellow *= np.clip(bt / 0.12, 0, 1) * np.exp(-np.maximum(bt - 0.6, 0) / 0.3)
    s.mix_into(out, s.pan(0.75 * bellow, 0.05), s.n_samples(0.35))
    r = np.random.default_rng(1704)
    for i in range(12):
        at = r.uniform(0.9, 2.0)
        b = bubble(r.uniform(400.0, 1300.0), 0.14, r.uniform(0.3, 0.8), r.uniform(0.015, 0.04),
                   seed=1705 + i)
        s.mix_into(out, s.pan(r.uniform(0.15, 0.35) * b, r.uniform(-0.7, 0.7)), s.n_samples(at))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 32.0, 2) * s.lowpass_resp(f, 7000.0, 2))
    return s.fade(_small_room(out, 1.0, -10.0, 1720), 0.005, 0.4)


def mudjawSpit000():
    """Mudjaw spits a pellet of mud: a thick, low ptoo."""
    length = 0.2
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 240.0 + 260.0 * (1.0 - np.exp(-t / 0.025))
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.002)) * np.exp(-t / 0.035)
    wet = s.noise(n, 1731) * np.exp(-t / 0.015)
    wet = s.fft_filter(wet, lambda f: s.bandpass_resp(f, 900.0, 0.8))
    out = body + 0.45 * wet / s.peak(wet)
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 90.0, 2) * s.lowpass_resp(f, 3000.0, 2))


def mudjawWave000():
    """Mudjaw slaps the water: a heavy slap and a wave rolling away."""
    length = 0.45
    n = s.n_samples(length)
    t = s.timeline(n)
    slap = s.noise(n, 1741) * (1.0 - np.exp(-t / 0.003)) * np.exp(-t / 0.05)
    slap = s.fft_filter(slap, lambda f: s.bandpass_resp(f, 700.0, 0.6))
    thud = np.sin(s.TAU * s.phase_track(90.0 + 60.0 * np.exp(-t / 0.02))) * np.exp(-t / 0.08)
    roll = _surge(n, 1742, 1600.0, 500.0, 0.04, 0.18)
    out = 0.8 * slap / s.peak(slap) + 0.6 * thud + 0.45 * roll
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 60.0, 2) * s.lowpass_resp(f, 4500.0, 2))
    return s.fade(_small_room(s.pan(out, 0.0), 0.5, -14.0, 1743), 0.001, 0.08)


def mudjawBubble000():
    """Mudjaw blows a big bubble: a deep, round blorp."""
    length = 0.32
    n = s.n_samples(length)
    t = s.timeline(n)
    freq = 150.0 * (1.0 + 1.2 * (1.0 - np.exp(-t / 0.08)))
    body = np.sin(s.TAU * s.phase_track(freq)) * (1.0 - np.exp(-t / 0.01)) * np.exp(-t / 0.09)
    out = body.copy()
    s.mix_into(out, 0.3 * bubble(420.0, 0.2, 0.7, 0.05, seed=1751), s.n_samples(0.04))
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 70.0, 2) * s.lowpass_resp(f, 2500.0, 2))


def bubblePop000():
    """A big bubble or a moon orb bursts: a soft pop and a sprinkle of droplets."""
    length = 0.25
    n = s.n_samples(length)
    t = s.timeline(n)
    pop = s.noise(n, 1761) * np.exp(-t / 0.006)
    pop = s.fft_filter(pop, lambda f: s.bandpass_resp(f, 1400.0, 0.8))
    ring_ = np.sin(s.TAU * s.phase_track(700.0 + 500.0 * t / length)) * np.exp(-t / 0.03)
    out = 0.6 * pop / s.peak(pop) + 0.5 * ring_
    r = np.random.default_rng(1762)
    for i in range(4):
        s.mix_into(out, 0.2 * bubble(r.uniform(1200.0, 2200.0), 0.06, 0.5, 0.012,
                                     seed=1763 + i), s.n_samples(r.uniform(0.03, 0.14)))
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 150.0, 2) * s.lowpass_resp(f, 4000.0, 2))


def mudjawSink000():
    """Old Mudjaw is beaten: a long groan sinking away, a great splash, bubbles rising, and
    the marsh at peace again in a warm chord of bells."""
    length = 2.8
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    gl = 1.4
    gn = s.n_samples(gl)
    gt = s.timeline(gn)
    groan = _groan(gt, 92.0, 46.0, gl, ((380.0, 150.0, 1.0), (800.0, 200.0, 0.4)), 1771)
    groan *= np.clip(gt / 0.1, 0, 1) * np.exp(-np.maximum(gt - 0.7, 0) / 0.3)
    s.mix_into(out, s.pan(0.7 * groan, 0.0), 0)
    splash = _surge(s.n_samples(1.2), 1772, 1800.0, 400.0, 0.01, 0.3)
    s.mix_into(out, s.pan(0.7 * splash, 0.1), s.n_samples(0.5))
    s.mix_into(out, s.pan(0.5 * _low_rumble(n, 1773) * np.exp(-t / 0.8) *
                          np.clip(t / 0.3, 0, 1), 0.0), 0)
    r = np.random.default_rng(1774)
    for i in range(16):
        at = 0.7 + 0.07 * i + r.uniform(0, 0.04)
        b = bubble(380.0 * 1.06 ** i, 0.16, 0.6, 0.03, seed=1775 + i)
        s.mix_into(out, s.pan(0.3 * b, r.uniform(-0.6, 0.6)), s.n_samples(at))
    bells = _bells((72, 76, 79, 84, 88), 1.3, 0.09, 1795)  # C major, rising: peace
    s.mix_into(out, 0.45 * bells, s.n_samples(1.45))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 32.0, 2) * s.lowpass_resp(f, 8000.0, 2))
    return s.fade(_small_room(out, 1.2, -9.0, 1799), 0.005, 0.4)


def giantRise000():
    """The fen giant rises: a rumble from under the pool, water pouring off its back, a low
    moaning horn and a cold dyad hanging over it."""
    length = 2.8
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    swell = np.sin(np.pi * np.clip(t / 2.2, 0, 1)) ** 1.3
    s.mix_into(out, s.pan(0.55 * _low_rumble(n, 1801) * swell, 0.0), 0)
    pour = _surge(n, 1802, 500.0, 2200.0, 0.4, 0.9)
    s.mix_into(out, s.pan(0.45 * pour, -0.2), 0)
    hl = 1.8
    hn = s.n_samples(hl)
    ht = s.timeline(hn)
    horn = _groan(ht, 55.0, 61.7, hl, ((300.0, 120.0, 1.0), (650.0, 160.0, 0.5)), 1803,
                  buzz=0.8)
    horn *= np.clip(ht / 0.4, 0, 1) * np.exp(-np.maximum(ht - 1.2, 0) / 0.25)
    s.mix_into(out, s.pan(0.7 * horn, 0.0), s.n_samples(0.5))
    dyad = sum(strike(s.midi_hz(p), 1.6, (1.0, 2.0), (1.0, 0.15), (0.7, 0.2), seed=1804 + p,
                      attack=0.2) for p in (74, 80))  # D and G sharp: uneasy
    s.mix_into(out, s.pan(0.2 * dyad, 0.3), s.n_samples(1.0))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 32.0, 2) * s.lowpass_resp(f, 7000.0, 2))
    return s.fade(_small_room(out, 1.4, -8.0, 1809), 0.005, 0.4)


def giantSpore000():
    """The giant flicks out clods of moss: a damp, soft thup."""
    length = 0.18
    n = s.n_samples(length)
    t = s.timeline(n)
    breath = s.noise(n, 1811) * (1.0 - np.exp(-t / 0.004)) * np.exp(-t / 0.04)
    breath = s.fft_filter(breath, lambda f: s.bandpass_resp(f, 700.0, 0.7))
    body = np.sin(s.TAU * s.phase_track(140.0 + 90.0 * np.exp(-t / 0.02))) * np.exp(-t / 0.03)
    out = breath / s.peak(breath) + 0.5 * body
    return s.fft_filter(out, lambda f: s.highpass_resp(f, 70.0, 2) * s.lowpass_resp(f, 2500.0, 2))


def giantLantern000():
    """The giant looses its lanterns: a ghostly breath and a cold glassy tone."""
    length = 0.4
    n = s.n_samples(length)
    t = s.timeline(n)
    air = s.noise(n, 1821) * np.sin(np.pi * np.clip(t / 0.3, 0, 1)) ** 2
    air = s.fft_filter(air, lambda f: s.bandpass_resp(f, 1800.0, 1.0))
    tone = strike(s.midi_hz(80), length, (1.0, 2.0), (1.0, 0.1), (0.12, 0.05), seed=1822,
                  attack=0.03)
    out = 0.5 * air / s.peak(air) + 0.5 * tone
    out = s.fft_filter(out, lambda f: s.lowpass_resp(f, 5000.0, 2) * s.highpass_resp(f, 200.0, 2))
    return s.fade(_small_room(s.pan(out, 0.0), 0.6, -12.0, 1823), 0.002, 0.1)


def giantOrb000():
    """The giant lets go a moon orb: a low hum swelling under a faint shimmer."""
    length = 0.6
    n = s.n_samples(length)
    t = s.timeline(n)
    env = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 1.5
    hum = (np.sin(s.TAU * 110.0 * t) + 0.5 * np.sin(s.TAU * 111.2 * t + 1.0) +
           0.3 * np.sin(s.TAU * 220.0 * t)) * env
    shimmer = np.sin(s.TAU * s.midi_hz(91) * t) * env * (0.5 + 0.5 * np.sin(s.TAU * 12.0 * t))
    out = hum / s.peak(hum) + 0.12 * shimmer
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 60.0, 2))
    return s.fade(_small_room(s.pan(out, 0.0), 0.6, -12.0, 1831), 0.01, 0.1)


def giantCall000():
    """A mossling is called in: the giant's low hoot from across the hollow, and a rustle."""
    length = 0.55
    n = s.n_samples(length)
    t = s.timeline(n)
    hoot = _groan(t, 118.0, 104.0, length, ((320.0, 90.0, 1.0), (700.0, 150.0, 0.25)), 1841,
                  buzz=0.2)
    hoot *= np.clip(t / 0.06, 0, 1) * np.exp(-np.maximum(t - 0.2, 0) / 0.1)
    rustle = s.noise(n, 1842) * np.sin(np.pi * np.clip(t / length, 0, 1)) ** 2
    rustle = s.fft_filter(rustle, lambda f: s.bandpass_resp(f, 2200.0, 0.8))
    out = 0.8 * hoot + 0.12 * rustle / s.peak(rustle)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 80.0, 2) * s.lowpass_resp(f, 4000.0, 2))
    return s.fade(_small_room(s.pan(out, 0.3), 0.7, -10.0, 1843), 0.003, 0.1)


def giantFall000():
    """The fen giant falls: moss and stone crumbling away, a long sigh, the rumble sinking,
    and a high, clear chord of moonlight."""
    length = 3.0
    n = s.n_samples(length)
    t = s.timeline(n)
    out = np.zeros((2, n))
    s.mix_into(out, s.pan(0.55 * _low_rumble(n, 1851) * np.exp(-t / 0.9) *
                          np.clip(t / 0.2, 0, 1), 0.0), 0)
    r = np.random.default_rng(1852)
    for i in range(18):
        at = 0.05 + 0.06 * i + r.uniform(0.0, 0.03)
        bit = knock(r.uniform(110.0, 260.0) * 0.97 ** i, 0.12, (0.04, 0.02, 0.012, 0.008), 0.6,
                    seed=1853 + i)
        s.mix_into(out, s.pan(0.5 * 0.9 ** i * bit / s.peak(bit), r.uniform(-0.7, 0.7)),
                   s.n_samples(at))
    sl = 1.6
    sn = s.n_samples(sl)
    st = s.timeline(sn)
    sigh = s.noise(sn, 1872) * np.sin(np.pi * np.clip(st / sl, 0, 1)) ** 1.5
    sigh = s.moving_filter(sigh, lambda at: (lambda f, c=900.0 - 500.0 * min(at / sl, 1.0):
                                             s.bandpass_resp(f, c, 1.2)))
    s.mix_into(out, s.pan(0.35 * sigh / s.peak(sigh), 0.0), s.n_samples(0.4))
    bells = _bells((74, 78, 81, 85, 88, 93), 1.5, 0.11, 1880)  # D major 9, rising
    s.mix_into(out, 0.4 * bells, s.n_samples(1.45))
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 32.0, 2) * s.lowpass_resp(f, 8000.0, 2))
    return s.fade(_small_room(out, 1.4, -8.0, 1889), 0.005, 0.4)


def lilyBloom000():
    """The lily opens where the giant sank: a slow, warm climb of bells over a soft swell."""
    length = 1.6
    n = s.n_samples(length)
    t = s.timeline(n)
    out = _bells((69, 73, 76, 81, 85), length, 0.12, 1891, levels=(1.0, 0.2, 0.06),
                 decays=(0.7, 0.25, 0.1))
    swell = (np.sin(s.TAU * s.midi_hz(57) * t) + 0.4 * np.sin(s.TAU * s.midi_hz(64) * t)) * \
        np.sin(np.pi * np.clip(t / length, 0, 1)) ** 2
    out += s.pan(0.2 * swell, 0.0)
    out = s.fft_filter(out, lambda f: s.highpass_resp(f, 120.0, 2) * s.lowpass_resp(f, 7000.0, 2))
    return s.fade(_small_room(out, 1.0, -10.0, 1899), 0.003, 0.3)


def shutter000():
    """A screenshot taken: a soft double click, like a small camera's shutter, low and short."""
    first = tick_noise(0.06, 2200.0, 1.0, 0.0012, seed=2101)
    second = tick_noise(0.06, 1500.0, 1.0, 0.0016, seed=2102)
    out = np.zeros(s.n_samples(0.12))
    out[: len(first)] += first / s.peak(first)
    at = s.n_samples(0.045)
    out[at: at + len(second)] += 0.7 * second[: len(out) - at] / s.peak(second)
    return s.fft_filter(out, lambda f: s.lowpass_resp(f, 5000.0, 2))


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
    "wind000": (wind000, -9.0),
    "chime000": (chime000, PEAK_DB),
    "wing000": (wing000, -8.0),
    "splash000": (splash000, -7.0),
    "rumble000": (rumble000, PEAK_DB),
    "sparkle000": (sparkle000, -9.0),
    "pop000": (pop000, -8.0),
    "heart000": (heart000, -8.0),
    "levelUp000": (levelUp000, PEAK_DB),
    "hit000": (hit000, -9.0),
    "plop000": (plop000, -9.0),
    "bloop000": (bloop000, -9.0),
    "chitter000": (chitter000, -9.0),
    "clack000": (clack000, -9.0),
    "splash001": (splash001, -9.0),
    "gurgle000": (gurgle000, -10.0),
    "chime001": (chime001, -12.0),
    "chime002": (chime002, -12.0),
    "needle000": (needle000, -18.0),
    "lance000": (lance000, -12.0),
    "seedPop000": (seedPop000, -11.0),
    "burst000": (burst000, -9.0),
    "petal000": (petal000, -13.0),
    "wisp000": (wisp000, -13.0),
    "spore000": (spore000, -12.0),
    "spit000": (spit000, -12.0),
    "glob000": (glob000, -12.0),
    "splat000": (splat000, -10.0),
    "vorskDown000": (vorskDown000, -8.0),
    "lanternBreak000": (lanternBreak000, PEAK_DB),
    "munch000": (munch000, -11.0),
    "pickUp000": (pickUp000, -10.0),
    "dump000": (dump000, -11.0),
    "crumble000": (crumble000, -12.0),
    "mudjawRise000": (mudjawRise000, PEAK_DB),
    "mudjawSpit000": (mudjawSpit000, -13.0),
    "mudjawWave000": (mudjawWave000, -11.0),
    "mudjawBubble000": (mudjawBubble000, -12.0),
    "bubblePop000": (bubblePop000, -11.0),
    "mudjawSink000": (mudjawSink000, PEAK_DB),
    "giantRise000": (giantRise000, PEAK_DB),
    "giantSpore000": (giantSpore000, -13.0),
    "giantLantern000": (giantLantern000, -12.0),
    "giantOrb000": (giantOrb000, -11.0),
    "giantCall000": (giantCall000, -11.0),
    "giantFall000": (giantFall000, PEAK_DB),
    "lilyBloom000": (lilyBloom000, -8.0),
    "shutter000": (shutter000, -14.0),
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
