#!/usr/bin/env python3
"""Writes the polygon column section the program ships (data/KOLON/ZEL.POL): a 50 x 50 cm
square about the column's joint, in the program's own section file layout."""
import struct
import sys

HEADER = b"ZEL BUILDING DESIGNER POLYGON COLUMN DEFINITION FILE\r\nVer 3 SubVer 37\r\nCopyright Korvana\r\n\0"


def section_bytes(name, points, frame=0, snap=1, grid=1, spacing=(0.05, 0.05), angle=45.0):
    text = name.encode("cp1254") + b"\0"
    out = HEADER + b"\0" + struct.pack("<i", len(text)) + text
    out += bytes([frame, snap, grid]) + struct.pack("<ddd", spacing[0], spacing[1], angle)
    out += struct.pack("<i", len(points))
    for x, y in points:
        out += struct.pack("<dd", x, y)
    return out


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "data/KOLON/ZEL.POL"
    square = [(-0.25, 0.25), (0.25, 0.25), (0.25, -0.25), (-0.25, -0.25)]
    with open(target, "wb") as f:
        f.write(section_bytes("KARE 50/50", square))
