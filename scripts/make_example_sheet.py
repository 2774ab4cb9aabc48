#!/usr/bin/env python3
"""Writes data/sheets/Example.nbx: a small sheet with an application block, two engine
component blocks and one block of a component the program does not know (skipped on load)."""
import struct
import sys
from pathlib import Path

BANNER = "kolu </tarvinex> zm-File, please don\u00b4t edit !\r".encode("cp1252")
LIBRARY_BANNER = "raRIDezez 1.4 Beta <Marble Vane>"


def string(text):
    data = text.encode("cp1252")
    return struct.pack("<i", len(data)) + data


def engine_component(name, receive="ALL", send="CHANNEL1"):
    return string(name) + string(LIBRARY_BANNER) + string(receive) + string(send) + b"\x01\x01"


def component_block(class_name, name, data, version):
    return (b"\rzmCOMPONENT2\r" + string(class_name) + string(name)
            + struct.pack("<ii", len(data), version) + data)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "data/sheets/Example.nbx")
    # The program's block before the components: its own load options off (one flag, then the
    # five options), the morph time and the load list's step time.
    event = bytes([0, 0, 1, 1, 0, 0]) + struct.pack("<dd", 0.1, 5.0)
    sheet = (BANNER + b"zmIDENTIFY\r" + string("Nimbulo-Dovo 3.12 FILE")
             + b"\rzmEVENT Bevore\r" + string("Nimbulo-Dovo 3.12 EVENT")
             + struct.pack("<i", len(event)) + event
             + component_block("TzmDXMessager", "VolMessager", engine_component("VolMessager"), 1)
             + component_block("TzmDXMsgCount", "Counter", engine_component("Counter", "CHANNEL1"), 1)
             + component_block("TzmDXFuture", "Unknown1", b"\x00" * 6, 1)
             + b"\rzmEND")
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(sheet)


if __name__ == "__main__":
    main()
