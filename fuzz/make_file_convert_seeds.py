#!/usr/bin/env python3
"""Writes the seed wave files of fuzz_file_convert into seeds/file_convert/: small files in the
layouts the mono-split converter meets, good and bad."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "file_convert")


def chunk(cid, payload):
    return cid + struct.pack("<I", len(payload)) + payload


def fmt(tag, channels, rate, bits, align=None, avg=None):
    align = channels * (bits // 8) if align is None else align
    avg = rate * align if avg is None else avg
    return struct.pack("<HHIIHH", tag, channels, rate, avg, align, bits)


def riff(body):
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body


def frames(count, size):
    return bytes((i * 7 + 1) & 0xFF for i in range(count * size))


SEEDS = {
    "stereo16.wav": riff(chunk(b"fmt ", fmt(1, 2, 44100, 16)) + chunk(b"data", frames(300, 4))),
    "three24_list.wav": riff(chunk(b"fmt ", fmt(1, 3, 48000, 24)) + chunk(b"data", frames(200, 9))
                             + chunk(b"LIST", b"INFOISFT\x04\x00\x00\x00abc\x00")),
    "four8.wav": riff(chunk(b"fmt ", fmt(1, 4, 8000, 8)) + chunk(b"data", frames(500, 4))),
    "stereo32_fact.wav": riff(chunk(b"fmt ", fmt(1, 2, 22050, 32)) + chunk(b"fact", b"\x10\x00\x00\x00")
                              + chunk(b"data", frames(100, 8))),
    "mono16.wav": riff(chunk(b"fmt ", fmt(1, 1, 44100, 16)) + chunk(b"data", frames(100, 2))),
    "bad_align.wav": riff(chunk(b"fmt ", fmt(1, 3, 44100, 16, align=4)) + chunk(b"data", frames(50, 6))),
    "wide_frames.wav": riff(chunk(b"fmt ", fmt(1, 600, 8000, 16)) + chunk(b"data", frames(2, 1200))),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
