"""Signal building blocks for Marrowfen's sounds.

Everything works on float64 numpy arrays at SR samples per second, values
nominally in [-1, 1].  Mono signals are 1-D arrays, stereo ones have shape
(2, n).  Nothing here keeps global state: every random source takes an
explicit seed, so the same call always gives the same samples.
"""

import struct
import wave
import zlib

import numpy as np

SR = 44100
TAU = 2.0 * np.pi


# ---------------------------------------------------------------- basics


def n_samples(seconds):
    return int(round(seconds * SR))


def timeline(n):
    return np.arange(n) / SR


def rng(*keys):
    """A numpy Generator seeded from any mix of strings and numbers.

    Uses crc32 rather than hash() so the seed is the same in every run.
    """
    text = "/".join(str(k) for k in keys)
    return np.random.default_rng(zlib.crc32(text.encode("utf-8")))


def midi_hz(pitch):
    return 440.0 * 2.0 ** ((pitch - 69.0) / 12.0)


def db(gain_db):
    return 10.0 ** (gain_db / 20.0)


def as_stereo(x):
    if x.ndim == 1:
        return np.vstack([x, x])
    return x


def pan(mono, position):
    """Constant-power pan; position -1 (left) .. +1 (right)."""
    angle = (np.clip(position, -1.0, 1.0) + 1.0) * np.pi / 4.0
    return np.vstack([mono * np.cos(angle), mono * np.sin(angle)]) * np.sqrt(2.0)


def mix_into(buf, sig, start):
    """Add sig into buf at sample offset start; whatever falls outside is dropped.

    buf and sig must have the same number of dimensions (both mono or both
    stereo).
    """
    n = sig.shape[-1]
    lo = max(start, 0)
    hi = min(start + n, buf.shape[-1])
    if hi <= lo:
        return
    buf[..., lo:hi] += sig[..., lo - start : hi - start]


# ------------------------------------------------------------ envelopes


def ramp(n, start=0.0, end=1.0, shape="lin"):
    x = np.linspace(0.0, 1.0, n, endpoint=False) if n > 0 else np.zeros(0)
    if shape == "cos":
        x = 0.5 - 0.5 * np.cos(np.pi * x)
    return start + (end - start) * x


def adsr(n, attack, decay, sustain, release, hold):
    """ADSR envelope n samples long.

    attack/decay/release in seconds, sustain a level, hold is how long the
    key is down (seconds); the release starts there from whatever level the
    envelope had reached.
    """
    t = timeline(n)
    env = np.empty(n)
    a = max(attack, 1e-4)
    d = max(decay, 1e-4)
    rising = t < a
    env[rising] = 0.5 - 0.5 * np.cos(np.pi * t[rising] / a)
    falling = ~rising
    env[falling] = sustain + (1.0 - sustain) * np.exp(-(t[falling] - a) / d * 3.0)
    # release from the level at the key-up moment
    if hold < a:
        level = 0.5 - 0.5 * np.cos(np.pi * hold / a)
    else:
        level = sustain + (1.0 - sustain) * np.exp(-(hold - a) / d * 3.0)
    after = t >= hold
    r = max(release, 1e-4)
    env[after] = level * np.exp(-(t[after] - hold) / r * 4.6)  # about -40 dB at r
    return env


def decay_env(n, tau, attack=0.002):
    """Exponential decay with a tiny raised-cosine attack (no click)."""
    t = timeline(n)
    env = np.exp(-t / tau)
    na = min(n, max(1, n_samples(attack)))
    env[:na] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(na) / na)
    return env


def fade(x, fade_in=0.002, fade_out=0.01):
    """Raised-cosine fades at both ends (works on mono or stereo)."""
    x = np.array(x, dtype=float, copy=True)
    n = x.shape[-1]
    ni = min(n, n_samples(fade_in))
    no = min(n, n_samples(fade_out))
    if ni > 0:
        x[..., :ni] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(ni) / ni)
    if no > 0:
        x[..., n - no :] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(no) + 1) / no)
    return x


# ---------------------------------------------------------- oscillators


def phase_track(freq, n=None):
    """Running phase in cycles for a constant or per-sample frequency."""
    if np.isscalar(freq):
        return np.arange(n) * (freq / SR)
    return np.concatenate([[0.0], np.cumsum(freq[:-1])]) / SR


def wavetable(harmonics, size=4096):
    """One cycle built from harmonic amplitudes (index 0 = fundamental)."""
    x = np.arange(size) / size
    table = np.zeros(size)
    for k, amp in enumerate(harmonics, start=1):
        if amp:
            table += amp * np.sin(TAU * k * x)
    return table


def saw_harmonics(f0, cutoff, count=64, slope=1.0):
    """Amplitudes of a softened sawtooth: 1/k with a gentle low-pass at cutoff.

    Harmonics above 0.45*SR are left out so the table stays alias-free.
    """
    ks = np.arange(1, count + 1)
    amps = (1.0 / ks**slope) / np.sqrt(1.0 + (ks * f0 / cutoff) ** 4)
    amps[ks * f0 > 0.45 * SR] = 0.0
    return amps


def table_osc(table, phase):
    """Read a cycle table at the given phase (cycles), linearly interpolated."""
    size = table.shape[0]
    pos = (phase % 1.0) * size
    i0 = pos.astype(np.int64)
    frac = pos - i0
    i1 = (i0 + 1) % size
    return table[i0 % size] * (1.0 - frac) + table[i1] * frac


def vibrato(n, rate, depth_cents, delay=0.15, ramp_time=0.3, seed=0):
    """Multiplier for frequency: slow-starting vibrato plus a little drift."""
    t = timeline(n)
    onset = np.clip((t - delay) / max(ramp_time, 1e-3), 0.0, 1.0)
    r = np.random.default_rng(seed)
    wobble = np.sin(TAU * rate * t + r.uniform(0, TAU))
    drift = np.sin(TAU * 0.7 * t + r.uniform(0, TAU)) * 0.25
    cents = depth_cents * (onset * wobble + drift)
    return 2.0 ** (cents / 1200.0)


def noise(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


# -------------------------------------------------------------- filters
#
# Static filters are applied in the frequency domain with enough zero
# padding that nothing wraps around.  Magnitude-only responses give
# zero-phase filtering, which is what we want for offline rendering.


def lowpass_resp(f, cutoff, order=2):
    return 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def highpass_resp(f, cutoff, order=2):
    ratio = np.where(f > 0, cutoff / np.maximum(f, 1e-9), 1e9)
    return 1.0 / np.sqrt(1.0 + ratio ** (2 * order))


def bandpass_resp(f, center, q=1.0):
    """Resonant band-pass shaped like a second-order section, peak gain 1."""
    f = np.maximum(f, 1e-9)
    x = q * (f / center - center / f)
    return 1.0 / np.sqrt(1.0 + x * x)


def shelf_resp(f, corner, gain_db):
    """Smooth high shelf (gain_db above corner, 0 dB well below)."""
    g = db(gain_db)
    w = 1.0 / (1.0 + (corner / np.maximum(f, 1e-9)) ** 2)
    return 1.0 + (g - 1.0) * w


def fft_filter(x, response, pad=None):
    """Apply a magnitude response (function of frequency in Hz) to x."""
    n = x.shape[-1]
    if n == 0:
        return x.copy()
    pad = n_samples(0.05) if pad is None else pad
    size = 1 << int(np.ceil(np.log2(n + 2 * pad)))
    bins = np.fft.rfft(x, size, axis=-1)
    f = np.fft.rfftfreq(size, 1.0 / SR)
    bins *= response(f)
    return np.fft.irfft(bins, size, axis=-1)[..., :n]


def moving_filter(x, response_at, frame=1024):
    """Time-varying filter: response_at(time_s) returns a function of Hz.

    Short-time overlap-add with sqrt-Hann windows at 50 % overlap, which
    reconstructs the input exactly when the response is flat.
    """
    hop = frame // 2
    n = x.shape[0]
    padded = np.concatenate([np.zeros(hop), x, np.zeros(frame)])
    win = np.sqrt(0.5 - 0.5 * np.cos(TAU * np.arange(frame) / frame))
    f = np.fft.rfftfreq(frame, 1.0 / SR)
    out = np.zeros_like(padded)
    for start in range(0, n + hop, hop):
        seg = padded[start : start + frame] * win
        t = start / SR  # frame centre, in input time
        bins = np.fft.rfft(seg) * response_at(t)(f)
        out[start : start + frame] += np.fft.irfft(bins, frame) * win
    return out[hop : hop + n]


# --------------------------------------------------------------- reverb


def reverb_ir(seconds=2.2, rt60=1.8, predelay=0.018, damping=0.55, width=1.0,
              early=0.35, seed=7):
    """A stereo impulse response for a soft, diffuse room.

    The tail is noise whose bands die away at different rates (highs
    faster, by the damping factor), with a few scattered early
    reflections in front.  Left and right use different noise so the
    reverb widens whatever is sent to it.
    """
    n = n_samples(seconds)
    r = np.random.default_rng(seed)
    t = timeline(n)
    bands = [(0, 250), (250, 700), (700, 1800), (1800, 4000), (4000, 8000), (8000, 22050)]
    ir = np.zeros((2, n))
    size = 1 << int(np.ceil(np.log2(n)))
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    for ch in range(2):
        raw = r.standard_normal(size)
        bins = np.fft.rfft(raw)
        for i, (lo, hi) in enumerate(bands):
            band = np.fft.irfft(np.where((freqs >= lo) & (freqs < hi), bins, 0), size)[:n]
            rt = rt60 * (damping ** max(0, i - 1))
            if i == 0:
                rt = rt60 * 1.1
            ir[ch] += band * np.exp(-6.9 * t / rt)
    # build-up: diffuse tail swells in over the first 60 ms
    grow = np.clip(t / 0.06, 0.0, 1.0) ** 1.5
    ir *= grow
    # early reflections
    for k in range(10):
        at = n_samples(r.uniform(0.004, 0.045))
        gain = early * r.uniform(0.3, 1.0) * (1.0 - k / 12.0)
        ch = k % 2
        if at < n:
            ir[ch, at] += gain * r.choice([-1.0, 1.0]) * 8.0
    ir /= np.sqrt(np.sum(ir**2, axis=1, keepdims=True))
    # narrow the image a little if asked
    mid = 0.5 * (ir[0] + ir[1])
    ir = mid + width * (ir - mid)
    shift = n_samples(predelay)
    ir = np.concatenate([np.zeros((2, shift)), ir], axis=1)
    return fade(ir, 0.0, 0.2)


def convolve(x, ir):
    """Full linear convolution of mono x with a (2, m) IR -> (2, n+m-1)."""
    n = x.shape[-1] + ir.shape[-1] - 1
    size = 1 << int(np.ceil(np.log2(n)))
    bins = np.fft.rfft(x, size)
    out = np.fft.irfft(np.fft.rfft(ir, size, axis=-1) * bins, size, axis=-1)
    return out[:, :n]


def reverb(x, ir):
    mono = x if x.ndim == 1 else 0.5 * (x[0] + x[1])
    return convolve(mono, ir)


# ------------------------------------------------------------ dynamics


def peak(x):
    return float(np.max(np.abs(x))) if x.size else 0.0


def loudness_db(x):
    """Rough programme loudness, close in spirit to LUFS.

    Weights the spectrum like the broadcast K-curve (low cut, high shelf),
    takes the mean square of 400 ms blocks per channel, sums channels and
    gates out near-silent blocks.  Comparable between our pieces, which
    is all it is used for.
    """
    x = as_stereo(np.asarray(x, dtype=float))

    def weight(f):
        return highpass_resp(f, 60.0, 2) * shelf_resp(f, 1500.0, 4.0)

    w = fft_filter(x, weight)
    block = n_samples(0.4)
    count = w.shape[-1] // block
    if count == 0:
        ms = np.mean(w**2, axis=-1).sum()
        return 10 * np.log10(max(ms, 1e-12)) - 0.691
    blocks = w[:, : count * block].reshape(2, count, block)
    power = np.mean(blocks**2, axis=2).sum(axis=0)
    level = 10 * np.log10(np.maximum(power, 1e-12)) - 0.691
    keep = level > -70
    if not keep.any():
        return -70.0
    rel = 10 * np.log10(np.mean(power[keep])) - 0.691 - 10
    keep &= level > rel
    return float(10 * np.log10(np.mean(power[keep])) - 0.691)


def soft_limit(x, ceiling_db=-3.0, knee_db=3.0):
    """Memoryless soft knee: untouched below ceiling-knee, never above ceiling.

    Being sample-by-sample it keeps a looping signal seamless.
    """
    c = db(ceiling_db)
    k = db(ceiling_db - knee_db)
    a = np.abs(x)
    over = a > k
    out = np.array(x, dtype=float, copy=True)
    out[over] = np.sign(x[over]) * (k + (c - k) * np.tanh((a[over] - k) / (c - k)))
    return out


def normalize_peak(x, peak_db):
    p = peak(x)
    return x if p == 0 else x * (db(peak_db) / p)


# ----------------------------------------------------------- resampling


def resample(x, ratio):
    """Band-limited resampling by ratio (new_length = old_length * ratio).

    Done through the FFT on a zero-padded copy so the ends don't wrap.
    """
    n = x.shape[-1]
    pad = 2048
    padded = np.concatenate([np.zeros(pad), x, np.zeros(pad)])
    m = padded.shape[0]
    new_m = int(round(m * ratio))
    bins = np.fft.rfft(padded)
    out = np.fft.irfft(bins, new_m) * (new_m / m)
    start = int(round(pad * ratio))
    return out[start : start + int(round(n * ratio))]


# ------------------------------------------------------------ wav files


def to_int16(x):
    """Float [-1, 1] to int16 with rounding; anything beyond is clipped."""
    return np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")


def write_wav(path, x, sr=SR):
    """Write 16-bit PCM WAV.  x is mono (n,) or stereo (2, n)."""
    x = np.asarray(x, dtype=float)
    channels = 1 if x.ndim == 1 else x.shape[0]
    pcm = to_int16(x if x.ndim == 1 else x.T.reshape(-1))
    data = pcm.tobytes()
    block = channels * 2
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, sr, sr * block, block, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as fh:
        fh.write(header)
        fh.write(data)


def read_wav(path):
    """Read a 16-bit PCM WAV -> (float array mono or (ch, n), rate)."""
    with wave.open(str(path), "rb") as w:
        channels = w.getnchannels()
        rate = w.getframerate()
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: only 16-bit PCM is supported")
        raw = w.readframes(w.getnframes())
    pcm = np.frombuffer(raw, dtype="<i2").astype(float) / 32768.0
    if channels == 1:
        return pcm, rate
    return pcm.reshape(-1, channels).T.copy(), rate
