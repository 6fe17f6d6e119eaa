"""Turning a Song (tracks of notes) into a finished, loopable music file.

Loop convention (the game's music player reads NAME.txt next to NAME.ogg):
the file is [intro][loop body]; when playback reaches the end of the file
it jumps to LOOP_START milliseconds and carries on forever.  A one-shot
jingle has LOOP_START = -1.

How the seam is made seamless:
  * the intro and the loop body are rendered separately, each with all of
    its note releases and reverb tail;
  * everything the loop body rings on past its end is folded back onto
    the start of the body, so the last sample of the file is followed,
    at LOOP_START, by exactly what a listener would hear in an endless
    performance;
  * the last few tens of milliseconds of the intro cross-fade into the
    last milliseconds of the loop body, so the first entry into the loop
    arrives through the same sound as every later repeat;
  * the intro is preceded by up to 10 ms of silence so that LOOP_START is
    a whole number of milliseconds that is also a whole number of samples
    (multiples of 10 ms are, at 44100 Hz): the loop downbeat lands exactly
    there.
Master gain and the soft limiter work sample by sample, so they keep the
seam intact.
"""

import os
import subprocess
import tempfile
from dataclasses import dataclass, field

import numpy as np

from . import synth as s

LOOP_GRAIN = 441  # samples in 10 ms: a loop start on this grid is exact in ms
XFADE = 0.06  # seconds of intro-to-loop-body crossfade
MUSIC_LOUDNESS = -15.5  # synth.loudness_db target shared by all pieces


@dataclass
class Track:
    name: str
    instrument: object
    notes: list
    gain_db: float = 0.0
    pan: float = 0.0
    send: float = 0.25  # reverb send level
    spread: float = 0.0  # random pan offset per note, 0..1
    humanize: float = 0.006  # timing wobble in seconds (never before the beat)
    vel_jitter: float = 0.06
    lowpass: float = None
    highpass: float = None


@dataclass
class Song:
    name: str
    bpm: float
    bar_beats: int
    tracks: list
    intro_bars: int = 0
    loop_bars: int = None  # None: a one-shot jingle
    reverb: dict = field(default_factory=dict)  # arguments for synth.reverb_ir
    wet_db: float = -6.0
    tail: float = 3.0  # seconds rendered after a jingle's last note ends
    loudness: float = MUSIC_LOUDNESS  # target for synth.loudness_db
    serial: int = 1  # Ogg stream serial, fixed so files are reproducible

    @property
    def beat_s(self):
        return 60.0 / self.bpm

    def beat_samples(self, beats):
        return int(round(beats * s.SR * 60.0 / self.bpm))

    @property
    def loop_start_beat(self):
        return self.intro_bars * self.bar_beats


@dataclass
class Rendered:
    audio: np.ndarray  # (2, n) float, master gain applied
    loop_start: int  # sample index, or -1 for a one-shot

    @property
    def loop_start_ms(self):
        if self.loop_start < 0:
            return -1
        return self.loop_start * 1000 // s.SR


def render_notes(song, notes_of, origin_beat, offset):
    """Render every track's notes into (dry (2, n), send (n,)).

    notes_of(track) picks which notes belong to this region; origin_beat
    is the beat that maps to sample `offset`.
    """
    pieces = []
    end = 0
    for track in song.tracks:
        r = s.rng(song.name, track.name, "feel")
        placed = []
        for i, note in enumerate(notes_of(track)):
            jitter = abs(r.normal(0.0, track.humanize)) if track.humanize else 0.0
            vel = note.vel * (1.0 + r.uniform(-track.vel_jitter, track.vel_jitter))
            where = track.pan + track.spread * r.uniform(-1.0, 1.0)
            start = offset + song.beat_samples(note.start - origin_beat) + s.n_samples(jitter)
            sig = track.instrument.render(note.pitch, note.dur * song.beat_s, vel, variant=i)
            if sig.ndim == 1:
                sig = s.pan(sig, where)
            else:
                angle = (np.clip(where, -1, 1) + 1) * np.pi / 4
                sig = sig * (np.array([[np.cos(angle)], [np.sin(angle)]]) * np.sqrt(2.0))
            placed.append((start, sig))
            end = max(end, start + sig.shape[-1])
        pieces.append((track, placed))
    dry = np.zeros((2, end))
    send = np.zeros(end)
    for track, placed in pieces:
        if not placed:
            continue
        buf = np.zeros((2, end))
        for start, sig in placed:
            s.mix_into(buf, sig, start)
        if track.lowpass:
            buf = s.fft_filter(buf, lambda f, c=track.lowpass: s.lowpass_resp(f, c, 2))
        if track.highpass:
            buf = s.fft_filter(buf, lambda f, c=track.highpass: s.highpass_resp(f, c, 2))
        buf *= s.db(track.gain_db)
        dry += buf
        send += track.send * 0.5 * (buf[0] + buf[1])
    return dry, send


def add_reverb(song, dry, send, ir):
    wet = s.reverb(send, ir) * s.db(song.wet_db)
    out = np.zeros((2, max(dry.shape[1], wet.shape[1])))
    out[:, : dry.shape[1]] += dry
    out[:, : wet.shape[1]] += wet
    return out


def fold_loop(body, length):
    """Exactly `length` samples: the body, with everything that rings on past
    the end folded back onto the start (repeatedly, for very short loops)."""
    out = np.zeros((body.shape[0], length))
    out[:, : min(length, body.shape[1])] = body[:, :length]
    rest = body[:, length:]
    while rest.shape[1]:
        chunk = rest[:, :length]
        out[:, : chunk.shape[1]] += chunk
        rest = rest[:, length:]
    return out


def join_intro(intro, body, xfade):
    """Intro (already cut to length) cross-faded into the end of the loop body."""
    head = intro.copy()
    x = min(xfade, head.shape[1], body.shape[1])
    if x:
        w = 0.5 + 0.5 * np.cos(np.pi * (np.arange(x) + 0.5) / x)  # 1 -> 0
        head[:, -x:] = head[:, -x:] * w + body[:, -x:] * (1.0 - w)
    return np.concatenate([head, body], axis=1)


def intro_padding(intro_samples):
    """Silence to put before an intro so it ends on the 10 ms grid."""
    return (-intro_samples) % LOOP_GRAIN


def master(song, audio):
    """Bring to the loudness target, keeping peaks at about -3 dBFS."""
    loud = s.loudness_db(audio)
    gain = s.db(song.loudness - loud)
    # allow the soft knee to shave at most ~1.5 dB off the loudest peaks
    gain = min(gain, s.db(-1.5) / max(s.peak(audio), 1e-9))
    return s.soft_limit(audio * gain, -3.0, 3.0)


def render_song(song):
    ir = s.reverb_ir(**song.reverb)
    if song.loop_bars is None:
        dry, send = render_notes(song, lambda t: t.notes, 0.0, 0)
        last = max(song.beat_samples(n.start + n.dur) for t in song.tracks for n in t.notes)
        audio = add_reverb(song, dry, send, ir)[:, : last + s.n_samples(song.tail)]
        audio = master(song, s.fade(audio, 0.0, min(song.tail * 0.5, 0.8)))
        return Rendered(s.fade(audio, 0.0, 0.02), -1)

    split = song.loop_start_beat
    loop_beats = song.loop_bars * song.bar_beats
    intro_len = song.beat_samples(split)
    pad = intro_padding(intro_len)
    body_len = song.beat_samples(loop_beats)

    def in_loop(n):
        return split - 1e-9 <= n.start < split + loop_beats - 1e-9

    dry, send = render_notes(song, lambda t: [n for n in t.notes if in_loop(n)], split, 0)
    body = fold_loop(add_reverb(song, dry, send, ir), body_len)
    if intro_len:
        dry, send = render_notes(song, lambda t: [n for n in t.notes if n.start < split], 0.0, pad)
        intro = add_reverb(song, dry, send, ir)
        intro = np.pad(intro, ((0, 0), (0, max(0, pad + intro_len - intro.shape[1]))))
        audio = join_intro(intro[:, : pad + intro_len], body, s.n_samples(XFADE))
    else:
        audio = body
    return Rendered(master(song, audio), pad + intro_len)


def description(loop_start_ms):
    """The text file the music player reads beside each piece (CR LF lines)."""
    return f"#DATA\r\nLOOP_START = {loop_start_ms}\r\n".encode("ascii")


def write_ogg(path, audio, serial, quality=4):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        s.write_wav(wav, audio)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial),
                        "-o", str(path), wav], check=True)


def write_song(song, out_dir):
    """Render and write NAME.ogg + NAME.txt; returns (Rendered, [paths])."""
    done = render_song(song)
    ogg = os.path.join(out_dir, song.name + ".ogg")
    txt = os.path.join(out_dir, song.name + ".txt")
    write_ogg(ogg, done.audio, song.serial)
    with open(txt, "wb") as fh:
        fh.write(description(done.loop_start_ms))
    return done, [ogg, txt]
