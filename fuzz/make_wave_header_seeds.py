#!/usr/bin/env python3
"""Writes the seed files of fuzz_wave_header into seeds/wave_header/: headers in the layouts the
wave reader meets, with a few sample bytes after them."""
import os

from make_file_convert_seeds import chunk, fmt, frames, riff

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "wave_header")

SEEDS = {
    "canonical.wav": riff(chunk(b"fmt ", fmt(1, 2, 44100, 16)) + chunk(b"data", frames(8, 4))),
    # An 18-byte format chunk, an odd LIST chunk with its pad byte, then the data.
    "odd_list.wav": riff(chunk(b"fmt ", fmt(1, 1, 22050, 8) + b"\x00\x00")
                         + chunk(b"LIST", b"INFOabc") + b"\x00" + chunk(b"data", frames(5, 1))),
    "float_fact.wav": riff(chunk(b"fmt ", fmt(3, 2, 48000, 32)) + chunk(b"fact", b"\x04\x00\x00\x00")
                           + chunk(b"data", frames(4, 8))),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
