"""Measure the generated audio: levels, DC, edges and loop seams.

    /usr/bin/python3 tools/assets/audio/check.py [REPO_ROOT] [--splice DIR]

Prints one line per file.  For music it decodes the Ogg (oggdec), reads
LOOP_START from the .txt and compares the last moments of the file with
the moments after LOOP_START, as the player will join them:
  jump    the step between the last sample and the loop-start sample, in
          units of the typical sample-to-sample change around the seam
          (about 1 means no step at all);
  click   energy above 5 kHz in the 3 ms around the seam relative to the
          median 3 ms window nearby (a click shows as a large ratio);
  level   RMS of the 250 ms before the end minus the 250 ms after
          LOOP_START, in dB.
The same figures for the first entry into the loop (intro -> LOOP_START)
follow in brackets: a seam should look no worse than that join.
With --splice DIR, the 4 s around each seam are written to DIR as WAV for
spectrograms (sox FILE -n spectrogram).
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from audio import synth as s  # noqa: E402


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        return s.read_wav(wav)


def loop_start_ms(txt_path):
    with open(txt_path, "rb") as fh:
        for line in fh.read().decode("ascii").split("\r\n"):
            if line.startswith("LOOP_START"):
                return int(line.split("=")[1])
    raise ValueError(f"{txt_path}: no LOOP_START")


def seam(x, start, end=None):
    """Jump, click and level figures for the join end -> start (see module doc).

    end defaults to the end of the file; seam(x, start, start) measures the
    first entry into the loop instead, a fair yardstick for the seam since
    both joins fall on the same downbeat.
    """
    w = s.n_samples(2.0)
    end = x.shape[1] if end is None else end
    joined = np.concatenate([x[:, end - w : end], x[:, start : start + w]], axis=1)
    d = np.abs(np.diff(joined, axis=1)).max(axis=0)
    around = np.median(d[w - 2000 : w + 2000]) + 1e-9
    jump = float(np.abs(joined[:, w] - joined[:, w - 1]).max() / around)
    hf = s.fft_filter(joined, lambda f: s.highpass_resp(f, 5000.0, 4))
    e = np.sum(hf**2, axis=0)
    win = s.n_samples(0.003)
    frames = np.add.reduceat(e, np.arange(0, e.shape[0], win))
    mid = w // win
    near = frames[max(0, mid - 200) : mid + 200]
    click = float(frames[mid - 1 : mid + 1].max() / (np.median(near) + 1e-12))
    q = s.n_samples(0.25)
    before = np.sqrt(np.mean(joined[:, w - q : w] ** 2))
    after = np.sqrt(np.mean(joined[:, w : w + q] ** 2))
    level = float(20 * np.log10((before + 1e-9) / (after + 1e-9)))
    return jump, click, level, joined


def describe(x):
    x = s.as_stereo(x)
    pk = 20 * np.log10(max(s.peak(x), 1e-9))
    dc = float(np.abs(x.mean(axis=1)).max())
    edge = float(max(np.abs(x[:, :1]).max(), np.abs(x[:, -1:]).max()))
    return pk, dc, edge


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    splice_dir = None
    if "--splice" in argv:
        splice_dir = argv[argv.index("--splice") + 1]
        args.remove(splice_dir)
    root = args[0] if args else os.path.abspath(os.path.join(HERE, "..", "..", ".."))
    se_dir = os.path.join(root, "data", "audio", "se")
    bgm_dir = os.path.join(root, "data", "audio", "bgm")
    for name in sorted(os.listdir(se_dir)):
        x, rate = s.read_wav(os.path.join(se_dir, name))
        pk, dc, edge = describe(x)
        print(f"se  {name:20s} {x.shape[-1] / rate:6.3f}s peak {pk:6.2f} dBFS  dc {dc:.5f}  "
              f"edge {edge:.4f}")
    for name in sorted(os.listdir(bgm_dir)):
        if not name.endswith(".ogg"):
            continue
        x, rate = decode(os.path.join(bgm_dir, name))
        ms = loop_start_ms(os.path.join(bgm_dir, name[:-4] + ".txt"))
        pk, dc, edge = describe(x)
        line = (f"bgm {name:20s} {x.shape[-1] / rate:6.2f}s loop {ms:6d}  peak {pk:6.2f} dBFS  "
                f"loud {s.loudness_db(x):6.2f}  dc {dc:.5f}")
        if ms >= 0:
            start = ms * rate // 1000
            jump, click, level, joined = seam(x, start)
            line += f"  seam: jump {jump:5.2f} click {click:5.2f} level {level:+5.2f} dB"
            if start >= s.n_samples(2.0):
                jump, click, level, _ = seam(x, start, start)
                line += f"  (entry: jump {jump:5.2f} click {click:5.2f} level {level:+5.2f} dB)"
            if splice_dir:
                os.makedirs(splice_dir, exist_ok=True)
                s.write_wav(os.path.join(splice_dir, name[:-4] + "_seam.wav"), joined)
        else:
            line += f"  one-shot, end edge {edge:.4f}"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
