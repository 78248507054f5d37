#!/usr/bin/env python3
"""Draws the pictures of the dimension settings sheet into resources/dimension/<id>.png.

Each picture is a small line drawing of the setting it stands beside (end marks, text
places, extension line styles, the lengths of the advanced page), black on white, written
with the standard library only. Run with the output folder; --check compares instead.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

W, H = 56, 28
INK, PAPER, TEXT = (0, 0, 0), (255, 255, 255), (0, 0, 160)


class Picture:
    def __init__(self):
        self.px = [[PAPER] * W for _ in range(H)]

    def dot(self, x, y, c=INK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=INK):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def circle(self, cx, cy, r, c=INK, fill=False):
        for i in range(64):
            a = 2 * math.pi * i / 64
            self.dot(cx + r * math.cos(a), cy + r * math.sin(a), c)
        if fill:
            for y in range(int(cy - r), int(cy + r) + 1):
                for x in range(int(cx - r), int(cx + r) + 1):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                        self.dot(x, y, c)

    def text(self, x, y, w, c=TEXT):
        """A value text as a row of small letter blocks, its baseline at y."""
        for i in range(int(w) // 4):
            for dx in range(3):
                for dy in range(5):
                    self.dot(x + 4 * i + dx, y - dy, c)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dimension(p, y=16, marks="circle", text_dy=-2):
    p.line(4, y, 52, y)
    for x in (10, 46):
        if marks == "circle":
            p.circle(x, y, 2.5)
        elif marks == "stroke":
            p.line(x - 3, y + 3, x + 3, y - 3)
        p.line(x, y - 5, x, y + 8)
    p.text(20, y + text_dy, 16)


def extension(p, style):
    y = 10
    p.line(4, y, 52, y)
    for x in (10, 46):
        p.circle(x, y, 2)
        if style == 1:
            p.line(x, y - 3, x, y + 3)
        elif style == 2:
            p.line(x, y - 4, x, y + 8)
        elif style == 3:
            p.line(x, y - 4, x, y + 13)
    if style == 3:
        p.line(4, 26, 52, 26)   # the measured object
        p.line(4, 25, 52, 25)


def build():
    pics = {}

    def add(ident, draw):
        p = Picture()
        draw(p)
        pics[ident] = p

    add(13009, lambda p: (p.line(4, 14, 52, 14), p.line(22, 22, 34, 6)))
    add(13010, lambda p: (p.line(4, 14, 52, 14), p.circle(28, 14, 6)))
    add(13020, lambda p: (p.text(14, 20, 20), p.line(40, 14, 40, 22), p.line(38, 14, 42, 14),
                          p.line(38, 22, 42, 22)))
    add(13016, lambda p: (p.line(4, 22, 52, 22), p.line(4, 26, 52, 26), p.line(4, 8, 52, 8),
                          p.line(28, 9, 28, 21), p.line(26, 11, 28, 9), p.line(30, 11, 28, 9)))
    add(13017, lambda p: dimension(p, 18, text_dy=-3))
    add(13018, lambda p: (p.line(4, 14, 52, 14), p.circle(10, 14, 2.5), p.circle(46, 14, 2.5),
                          p.text(20, 16, 16)))
    add(13019, lambda p: dimension(p, 8, text_dy=10))
    for ident, style in ((13021, 0), (13022, 1), (13023, 2), (13024, 3)):
        add(ident, lambda p, s=style: extension(p, s))
    add(13025, lambda p: p.text(14, 18, 28))
    add(13026, lambda p: (p.line(4, 14, 52, 14), p.line(4, 15, 52, 15)))
    add(13027, lambda p: (p.circle(18, 14, 4), p.circle(38, 14, 4, fill=True)))
    add(13028, lambda p: (p.line(4, 14, 52, 14), p.circle(28, 14, 5), p.line(21, 6, 35, 6),
                          p.line(21, 4, 21, 8), p.line(35, 4, 35, 8)))
    add(13013, lambda p: (p.line(4, 10, 52, 10), p.line(28, 4, 28, 26), p.line(34, 4, 34, 10),
                          p.line(32, 4, 36, 4), p.line(32, 10, 36, 10)))
    add(13008, lambda p: (p.line(4, 12, 40, 12), p.line(28, 4, 28, 24), p.line(28, 20, 40, 20),
                          p.line(40, 18, 40, 22)))
    add(13029, lambda p: (p.line(4, 6, 52, 6), p.line(28, 2, 28, 16), p.line(4, 24, 52, 24),
                          p.line(34, 16, 34, 24), p.line(32, 16, 36, 16), p.line(32, 24, 36, 24)))
    add(13014, lambda p: (p.line(4, 16, 52, 16), p.line(20, 8, 20, 26), p.line(26, 8, 26, 26),
                          p.text(32, 14, 16)))
    add(13109, lambda p: (p.line(4, 20, 52, 20), p.text(14, 14, 20), p.line(42, 14, 42, 20)))
    return pics


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    folder = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "resources" / "dimension"
    check = "--check" in sys.argv
    folder.mkdir(parents=True, exist_ok=True)
    stale = []
    for ident, picture in build().items():
        path = folder / f"{ident}.png"
        data = picture.png()
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
        else:
            path.write_bytes(data)
    if stale:
        print("out of date:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
