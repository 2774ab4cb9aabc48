#!/usr/bin/env python3
"""Writes data/samples/samples.nbl, the load list shipped beside the program: the sample sheets
in the order a performance moves through them, stored as the Windows paths of an installed copy,
so that reading it finds each sheet by its file name beside the list."""
import os
import struct

BANNER = b"Nimbulo-Dovo 1.22 LIST FILE"
FOLDER = "C:\\Program Files\\Nimbulo-Dovo\\Samples\\"
SHEETS = ["DroneDrift", "BellShimmer", "VoiceCrowd", "PulseScatter"]


def text(data):
    return struct.pack("<i", len(data)) + data


def load_list(selected, paths):
    return text(BANNER) + struct.pack("<i", selected) + b"".join(
        text(p.encode("cp1252")) for p in paths)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "data", "samples", "samples.nbl"), "wb") as out:
        out.write(load_list(0, [FOLDER + name + ".nbx" for name in SHEETS]))
