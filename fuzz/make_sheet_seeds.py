#!/usr/bin/env python3
"""Writes the seed sheets of fuzz_sheet into seeds/sheet/: small sheets for the members and
application blocks the fuzz target sets up, in the current and the older block format."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "sheet")
BANNER = b"kolu </tarvinex> zm-File, please don\xb4t edit !\r"
LIBRARY = b"raRIDezez 1.4 Beta <Marble Vane>"


def string(text):
    return struct.pack("<i", len(text)) + text


def engine_data(name):
    return string(name) + string(LIBRARY) + string(b"ALL") + string(b"CHANNEL1") + b"\x01\x01"


def test_data(name, i, d, text):
    return engine_data(name) + struct.pack("<id", i, d) + string(text)


def component(cls, name, data, version=1):
    return (b"\rzmCOMPONENT2\r" + string(cls) + string(name)
            + struct.pack("<ii", len(data), version) + data)


def legacy(cls, name, data):
    return b"\rzmCOMPONENT\r" + string(cls) + string(name) + struct.pack("<i", len(data)) + data


def event(before, data):
    token = b"\rzmEVENT Bevore\r" if before else b"\rzmEVENT\r"
    return token + string(b"Fuzz EVENT") + struct.pack("<i", len(data)) + data


def sheet(*blocks, identify=b"Fuzz FILE", tail=b""):
    return BANNER + b"zmIDENTIFY\r" + string(identify) + b"".join(blocks) + b"\rzmEND" + tail


SEEDS = {
    "full.nbx": sheet(
        event(True, struct.pack("<i", 42) + string(b"hello")),
        component(b"TzmDXComponent", b"Comp", engine_data(b"Comp")),
        component(b"TzmTestComponent", b"Test", test_data(b"Test", 9, 2.25, b"sheet")),
        component(b"TzmDXMessager", b"Hub", engine_data(b"Hub")),
        event(False, struct.pack("<d", 0.75)),
        tail=b"\x00"),
    "legacy.nbx": sheet(legacy(b"TzmTestComponent", b"Test", test_data(b"Test", -1, 1e10, b""))),
    "unknown.nbx": sheet(
        component(b"TzmDXTransFileIn", b"Reader", string(b"C:\\Sounds\\loop.wav")),
        component(b"TzmDXTransFileIn", b"File1", b"\x00" * 12, 3),
        component(b"TzmTestComponent", b"Test", test_data(b"Test", 1, 0.0, b"x"))),
    "minimal.nbx": sheet(),
}

for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
