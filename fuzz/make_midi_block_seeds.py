#!/usr/bin/env python3
"""Writes the seed MIDI blocks of fuzz_midi_block: no entries, and one controller and one key
group (default curves, then a three-point curve)."""
import os
import struct
import sys

RESERVED = bytes(84)


def entry(name, send, receive, channel, action, points):
    data = struct.pack("<i", len(name)) + name.encode("ascii")
    data += struct.pack("<BBiBi", send, receive, channel, action, len(points))
    for x, y in points:
        data += struct.pack("<ii", x, y)
    return data + RESERVED


def controller(channel, action, points, number, kind):
    return entry("TnblMidiController", 1, 1, channel, action, points) + struct.pack("<iB", number, kind)


def key(channel, action, points, kind, first, last):
    return entry("TnblMidiKey", 1, 1, channel, action, points) + struct.pack("<Bii", kind, first, last)


def block(controllers, keys):
    return (struct.pack("<i", len(controllers)) + b"".join(controllers)
            + struct.pack("<i", len(keys)) + b"".join(keys))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "midi_block")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "empty.bin": block([], []),
        "one_of_each.bin": block([controller(0, 31, [(0, 0), (127, 100)], 7, 0)],
                                 [key(1, 11, [(0, 0), (127, 100)], 1, 60, 60)]),
        "three_points.bin": block([controller(16, 40, [(0, 0), (64, 100), (127, 0)], 0, 1),
                                   controller(2, 106, [(0, 100), (127, 0)], 96, 0)],
                                  [key(0, 75, [(36, 0), (48, 100)], 0, 36, 48)]),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
