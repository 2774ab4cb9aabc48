#!/usr/bin/env python3
"""Writes the seed files of fuzz_load_list into seeds/load_list/: lists as the program writes
them, Windows paths with Windows-1252 names, an empty list and one cut inside an entry."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from make_sample_list import load_list  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "load_list")

SEEDS = {
    "two.nbl": load_list(1, ["/home/user/sheets/a.nbx", "/home/user/sheets/b.nbx"]),
    "windows.nbl": load_list(0, ["C:\\Sounds\\Kl\u00e4nge.nbx", "D:\\b.nbx"]),
    "empty.nbl": load_list(-1, []),
    "cut.nbl": load_list(0, ["/a.nbx", "/bb.nbx"])[:-3],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
