#!/usr/bin/env python3
"""Seeds for the fuzz targets whose files the data tree does not ship small enough (or at all):
short WAV and Ogg files cut from the shipped sounds, record files and settings files.

    make_seeds.py KIND OUTDIR      KIND: wav, ogg, record, settings

Called by fuzz/run.sh from the repository root."""

import glob
import os
import struct
import subprocess
import sys
import tempfile


def chunks(data):
    pos = 12
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        yield tag, data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)


def shipped_samples(limit):
    """Mono 16-bit samples of the smallest shipped effect, at most `limit` of them."""
    wavs = sorted(glob.glob("data/audio/se/*.wav"), key=os.path.getsize)
    for path in wavs:
        data = open(path, "rb").read()
        fmt = body = None
        for tag, content in chunks(data):
            if tag == b"fmt ":
                fmt = content
            elif tag == b"data":
                body = content
        if fmt is None or body is None:
            continue
        channels, bits = struct.unpack_from("<H", fmt, 2)[0], struct.unpack_from("<H", fmt, 14)[0]
        if bits != 16:
            continue
        values = struct.unpack_from("<%dh" % (len(body) // 2), body)
        return list(values[::channels][:limit])
    return [int(3000 * ((i % 40) - 20) / 20) for i in range(limit)]


def wav(samples, channels, rate, bits, extensible=False, extra=b""):
    frames = []
    for s in samples:
        for _ in range(channels):
            frames.append(s)
    if bits == 8:
        body = bytes(((s >> 8) + 128) & 0xFF for s in frames)
    else:
        body = struct.pack("<%dh" % len(frames), *frames)
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else 1, channels, rate, rate * align,
                      align, bits)
    if extensible:
        # cbSize, valid bits, channel mask, then the sub-format GUID (PCM)
        fmt += struct.pack("<HHI", 22, bits, 3 if channels == 2 else 4)
        fmt += struct.pack("<H", 1) + bytes.fromhex("000000001000800000aa00389b71")
    out = b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    out += b"data" + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(out)) + b"WAVE" + out


def write(outdir, name, data):
    with open(os.path.join(outdir, name), "wb") as f:
        f.write(data)


def make_wav(outdir):
    s = shipped_samples(600)
    write(outdir, "mono16.wav", wav(s, 1, 44100, 16))
    write(outdir, "stereo16_22050.wav", wav(s[:300], 2, 22050, 16))
    write(outdir, "mono8_11025.wav", wav(s[:401], 1, 11025, 8))
    write(outdir, "stereo8.wav", wav(s[:200], 2, 8000, 8))
    write(outdir, "extensible.wav", wav(s[:200], 2, 48000, 16, extensible=True))
    write(outdir, "list_chunk.wav", wav(s[:100], 1, 44100, 16, extra=b"LIST\x05\0\0\0INFOx\0"))


def make_ogg(outdir):
    s = shipped_samples(2000)
    with tempfile.TemporaryDirectory() as tmp:
        made = []
        for name, data in (("mono", wav(s, 1, 44100, 16)), ("stereo", wav(s, 2, 22050, 16))):
            src = os.path.join(tmp, name + ".wav")
            write(tmp, name + ".wav", data)
            dst = os.path.join(outdir, name + ".ogg")
            subprocess.run(["oggenc", "-Q", "-q", "-1", "-o", dst, src], check=True)
            made.append(open(dst, "rb").read())
    # One stream after the other is a chained Ogg file: its links may differ in channels and rate.
    write(outdir, "chained_stereo_mono.ogg", made[1] + made[0])
    write(outdir, "chained_mono_stereo.ogg", made[0] + made[1])


def record(used, name, has, score, kills, cleared):
    raw = name.encode()[:95]
    return (bytes([used, 0, 1 if name else 0, 0]) + raw + bytes(96 - len(raw)) +
            bytes([has, 0]) + b"\0\0" + struct.pack("<II", score, kills) + bytes([cleared]) +
            b"\0\0\0")


def make_record(outdir):
    names = ["stage1_easy", "stage1_normal", "stage1_hard", "stage2_easy",
             "stage1_carnival_aloneVorsk"]
    table = b"".join(record(1, n, 1, 1000 * i + 7, 10 * i, i % 2) for i, n in enumerate(names))
    empty = record(0, "", 0, 0, 0, 0)
    write(outdir, "records.dat", table + empty * (128 - len(names)))
    write(outdir, "empty.dat", empty * 128)
    # Names without their terminator, the last record full.
    full = record(1, "x" * 95, 1, 0xFFFFFFFF, 0xFFFFFFFF, 255)
    write(outdir, "full.dat", full[:4] + b"y" * 96 + full[100:] + table[116:] + empty * 122 +
          full)


def make_settings(outdir):
    def text(se, bgm, full, dust):
        return ("#CONFIG_DATA\r\nSE VOL    = %s\r\nBGM VOL   = %s\r\nFULLSCREENMODE   = %s\r\n"
                "USE_DUST_EFFECT   = %s\r\n" % (se, bgm, full, dust)).encode()
    write(outdir, "default.ini", text(223, 223, 1, 1))
    write(outdir, "edges.ini", text(-1, 256, 0, 0))
    write(outdir, "huge.ini", text(99999999999, -99999999999, 7, -1))
    write(outdir, "short.ini", b"#CONFIG_DATA\r\nSE VOL = 12\r\n")


def main():
    kind, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    {"wav": make_wav, "ogg": make_ogg, "record": make_record, "settings": make_settings}[kind](
        outdir)


if __name__ == "__main__":
    main()
