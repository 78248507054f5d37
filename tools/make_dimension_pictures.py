#!/usr/bin/env python3
"""Draws the pictures of the dimension settings sheet, of the label, level mark and section
level mark dialogs, of the door/window dimensioning, wall level and roof parameter pages, of
the stair editor's construction, areas and line type pages and of the section sheet's end-mark
styles into resources/dimension/<id>.png.

Each picture is a small line drawing of the setting it stands beside (end marks, text
places, extension line styles, the lengths of the advanced page, symbol types, triangle
sides and sizes), black on white, written with the standard library only. Run with the
output folder; --check compares instead.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

W, H = 56, 28
INK, PAPER, TEXT = (0, 0, 0), (255, 255, 255), (0, 0, 160)


# Letters that name a dialog's fields in its picture, 3 x 5 dots, top row first.
GLYPHS = {
    "A": ("010", "101", "111", "101", "101"),
    "B": ("110", "101", "110", "101", "110"),
    "C": ("011", "100", "100", "100", "011"),
    "D": ("110", "101", "101", "101", "110"),
    "E": ("111", "100", "110", "100", "111"),
    "F": ("111", "100", "110", "100", "100"),
    "K": ("101", "101", "110", "101", "101"),
    "L": ("100", "100", "100", "100", "111"),
    "1": ("010", "110", "010", "010", "111"),
    "2": ("110", "001", "010", "100", "111"),
    "3": ("110", "001", "010", "001", "110"),
    "4": ("101", "101", "111", "001", "001"),
    "5": ("111", "100", "110", "001", "110"),
    "6": ("011", "100", "110", "101", "010"),
    "7": ("111", "001", "010", "010", "010"),
    "8": ("010", "101", "010", "101", "010"),
    "9": ("010", "101", "011", "001", "110"),
    "0": ("010", "101", "101", "101", "010"),
}


class Picture:
    def __init__(self, w=W, h=H):
        self.w, self.h = w, h
        self.px = [[PAPER] * w for _ in range(h)]

    def dot(self, x, y, c=INK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def letter(self, x, y, name, c=TEXT):
        """A field's letter, its top left corner at (x, y)."""
        for dy, row in enumerate(GLYPHS[name]):
            for dx, bit in enumerate(row):
                if bit == "1":
                    self.dot(x + dx, y + dy, c)

    def arrow(self, x0, y0, x1, y1, c=INK):
        """A dimension line with a tick across each end."""
        self.line(x0, y0, x1, y1, c)
        n = math.hypot(x1 - x0, y1 - y0) or 1.0
        ax, ay = -(y1 - y0) / n * 2, (x1 - x0) / n * 2
        for x, y in ((x0, y0), (x1, y1)):
            self.line(x - ax, y - ay, x + ax, y + ay, c)

    def column(self, x, y, h, c=TEXT):
        """A value text running upwards, as a column of small letter blocks, from y."""
        x, y = int(round(x)), int(round(y))
        for i in range(int(h) // 4):
            for dx in range(5):
                for dy in range(3):
                    self.dot(x + dx, y - 4 * i - dy, c)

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

    def polygon(self, points, c=INK, fill=False):
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            self.line(x0, y0, x1, y1, c)
        if fill:
            xs = [x for x, _ in points]
            ys = [y for _, y in points]
            for y in range(int(min(ys)), int(max(ys)) + 1):
                for x in range(int(min(xs)), int(max(xs)) + 1):
                    if inside(points, x, y):
                        self.dot(x, y, c)

    def quarters(self, cx, cy, r, c=INK):
        """The upper-right and lower-left quarters of the circle, filled."""
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and (x - cx) * (y - cy) <= 0:
                    self.dot(x, y, c)

    def text(self, x, y, w, c=TEXT):
        """A value text as a row of small letter blocks, its baseline at y."""
        x, y = int(round(x)), int(round(y))
        for i in range(int(w) // 4):
            for dx in range(3):
                for dy in range(5):
                    self.dot(x + 4 * i + dx, y - dy, c)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(points, x, y):
    """Whether the point lies in the convex polygon (either winding)."""
    signs = set()
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
        if abs(cross) > 1e-9:
            signs.add(cross > 0)
    return len(signs) <= 1


def level_mark(p, kind, frame=False):
    """The plan level mark: circle, cross, quarters and the number by symbol type."""
    cx, cy, r = 12, 16, 5
    if kind != 5:
        p.circle(cx, cy, r)
    p.line(cx - 2 * r, cy, cx + 2 * r, cy)
    p.line(cx, cy - 2 * r, cx, cy + 2 * r)
    if kind in (2, 3, 4):
        p.quarters(cx, cy, r)
    if kind in (1, 2):
        p.line(cx + 2 * r, cy, cx + 2 * r + 22, cy)
        at = (cx + 2 * r + 1, cy - 2)
    elif kind == 3:
        at = (cx + 2 * r + 2, cy + 2)
    elif kind == 4:
        at = (cx + r + 1, cy - r - 1)
    else:
        p.line(cx, cy, cx + r, cy - 7)
        p.line(cx + r, cy - 7, cx + r + 24, cy - 7)
        at = (cx + r + 1, cy - 9)
    p.text(at[0], at[1], 20)
    if frame:
        p.polygon([(at[0] - 2, at[1] + 2), (at[0] + 21, at[1] + 2), (at[0] + 21, at[1] - 7),
                   (at[0] - 2, at[1] - 7)])


def label_mark(p, mark):
    """A leader from its end (lower left) up to the text, with the end mark."""
    ex, ey = 8, 22
    p.line(ex, ey, 24, 8)
    p.line(24, 8, 34, 8)
    p.text(36, 10, 16)
    ux, uy = (24 - ex) / 21.26, (8 - ey) / 21.26   # along the first leg
    vx, vy = -uy, ux
    back = (ex + 7 * ux, ey + 7 * uy)
    left = (back[0] + 3 * vx, back[1] + 3 * vy)
    right = (back[0] - 3 * vx, back[1] - 3 * vy)
    if mark == 1:
        p.line(ex - 3, ey, ex + 3, ey)
        p.line(ex, ey - 3, ex, ey + 3)
    elif mark == 2:
        p.line(ex, ey, left[0], left[1])
        p.line(ex, ey, right[0], right[1])
    else:
        p.polygon([(ex, ey), left, right], fill=mark == 3)


def section_mark(p, style=1, side=1, m=1, filled=False, a=8):
    """A level line with its triangle standing on it (side 1) or hanging under it (side 2)."""
    y0 = 20 if side == 1 else 8
    s = 1 if side == 1 else -1
    tip = 20
    half = m * m * a / 2
    top = y0 - s * m * a
    p.line(4, y0, 52, y0)
    right = tip if style == 5 else tip + half
    p.polygon([(tip, y0), (tip - half, top), (right, top)], fill=filled)
    base = top - 1 if s == 1 else top + 6
    if style == 1:
        p.text(tip + half + 1, base, 16)
    elif style == 2:
        p.text(tip - 8, base, 16)
    elif style == 3:
        p.text(tip + half + 1, y0 - s * m * a / 2 + 2, 16)
    elif style == 4:
        p.line(right, top, right + half, top - 2 * s * a / 2)
        p.line(right + half, top - s * a, right + half + 16, top - s * a)
        p.text(right + half + 1, top - s * a - 1, 16)
    else:
        p.line(tip, top, tip + 22, top)
        p.line(tip, top, tip, top - s * m * a)
        p.text(tip + 4, base, 16)


def section_line_end(p, style):
    """The first end of a dashed section line with its end mark towards the kept side (up) and
    its label beside it: a stroke, an open or a filled arrowhead."""
    x0, y0, size = 22, 22, 15
    for x in range(x0, 52, 8):
        p.line(x, y0, min(x + 4, 52), y0)
    third = size / 3
    if style == 0:
        p.line(x0, y0 - third, x0, y0 - size)
    else:
        p.polygon([(x0, y0 - third), (x0 + 2 * third, y0 - third), (x0 + third, y0 - size)],
                  fill=style == 2)
    p.text(x0 - size / 2 - 8, y0 - 3, 8)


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


def door_annotation(p):
    """The door/window dimensioning page: a wall with its opening in plan and the annotation
    the fields A to F size: the leader behind (A) and before (B) the opening's middle, the
    name circle (C), the gap from the wall face to the size texts (D), their letter height
    (E) and their offset from the leader (F)."""
    top, bottom, mx, my = 56, 64, 60, 60
    for y in (top, bottom):
        p.line(4, y, 40, y)
        p.line(80, y, 116, y)
    p.line(40, top, 40, bottom)
    p.line(80, top, 80, bottom)
    p.line(40, my - 2, 80, my - 2)
    p.line(40, my + 2, 80, my + 2)
    # The leader, the name circle inside its far end.
    back, length, r = 8, 44, 6
    p.line(mx, my + back, mx, my - length)
    p.circle(mx, my - length + r, r)
    p.arrow(mx - 5, my, mx - 5, my + back)
    p.letter(mx - 10, my + 4, "A")
    p.arrow(30, my, 30, my - length)
    p.letter(24, 36, "B")
    p.arrow(mx - r, my - length - 3, mx + r, my - length - 3)
    p.letter(mx + r + 3, my - length - 5, "C")
    # The size texts beside the leader, from the gap D past the wall face.
    text_from, offset = top - 6, 4
    p.column(mx + offset, text_from, 16)
    p.column(mx - offset - 5, text_from, 12)
    p.arrow(mx + 16, top, mx + 16, text_from)
    p.letter(mx + 19, text_from - 2, "D")
    p.arrow(mx - offset - 5, text_from - 15, mx - offset, text_from - 15)
    p.letter(mx - offset - 12, text_from - 17, "E")
    p.arrow(mx, text_from - 19, mx + offset, text_from - 19)
    p.letter(mx + offset + 3, text_from - 22, "F")


def wall_heights(p):
    """The wall sheet's extra levels and heights: a wall in elevation whose top and bottom
    corners are raised by their own amounts above and below the story's lines."""
    floor, ceiling, left, right = 62, 18, 14, 106
    p.line(4, floor, 116, floor, TEXT)
    p.line(4, ceiling, 116, ceiling, TEXT)
    lt, rt, lb, rb = 10, 5, 5, 10
    p.polygon([(left, floor + lb), (right, floor + rb), (right, ceiling - rt), (left, ceiling - lt)])
    p.arrow(left - 6, ceiling, left - 6, ceiling - lt)
    p.arrow(right + 6, ceiling, right + 6, ceiling - rt)
    p.arrow(left - 6, floor, left - 6, floor + lb)
    p.arrow(right + 6, floor, right + 6, floor + rb)


def roof_parameters(p):
    """The roof's parameters at an eave in section: the roof slab at its level and thickness,
    the gutter's height and width, and how far the eave stands out from the wall."""
    eave, level, rise, depth = 30, 40, 0.3, 6
    wall_x, floor = 52, 76
    under = level + depth - rise * (wall_x - eave)
    p.line(wall_x, floor, wall_x, under)
    p.line(wall_x + 8, floor, wall_x + 8, under - rise * 8)
    for dy in (0, depth):
        p.line(eave, level + dy, 116, level + dy - rise * (116 - eave))
    p.line(eave, level, eave, level + depth)
    # The roof level, marked at the eave.
    p.line(4, level, eave - 14, level, TEXT)
    p.polygon([(6, level - 5), (12, level - 5), (9, level)], TEXT)
    x = 100
    p.arrow(x, level - rise * (x - eave), x, level + depth - rise * (x - eave))
    # The gutter hanging at the eave: its height and width.
    g0, g1, gt, gb = eave - 10, eave, level + 4, level + 14
    p.line(g0, gt, g0, gb)
    p.line(g0, gb, g1, gb)
    p.line(g1, gb, g1, level + depth)
    p.arrow(g0 - 4, gt, g0 - 4, gb)
    p.arrow(g0, gb + 4, g1, gb + 4)
    # How far the eave stands out from the wall.
    p.arrow(eave, floor - 3, wall_x, floor - 3)


def label(p, x, y, name, c=TEXT):
    """A field's name of several letters, 4 dots apart."""
    for i, ch in enumerate(name):
        p.letter(x + 4 * i, y, ch, c)


STAIR_W, STAIR_H = 72, 44


def stair_section(p, method):
    """A flight of three steps in section for a construction method: concrete steps on a
    waist slab (0), a folded plate (1), separate treads on a stringer (2), a plain slab (3)."""
    x0, y0, run, rise = 8, 38, 16, 9
    nose = [(x0 + i * run, y0 - i * rise) for i in range(4)]
    profile = []
    for i in range(3):
        x, y = nose[i]
        profile += [(x, y), (x, y - rise), (x + run, y - rise)]
    slope = rise / run
    if method in (0, 1):
        for (xa, ya), (xb, yb) in zip(profile, profile[1:]):
            p.line(xa, ya, xb, yb)
    if method == 0:
        # The steps' blocks stand on a slab whose underside runs parallel to the pitch.
        p.line(x0, y0, x0 + 3 * run, y0 - 3 * rise)
        p.line(x0 + 6, y0 + 4, x0 + 3 * run, y0 + 4 - 3 * rise - 6 * slope)
        p.line(x0, y0, x0 + 6, y0 + 4)
        p.line(x0 + 3 * run, y0 - 3 * rise, x0 + 3 * run, y0 + 4 - 3 * rise - 6 * slope)
        for i in range(3):
            x, y = nose[i]
            for t in range(1, rise):
                p.line(x + 1, y - t, x + t / slope - 1, y - t, (150, 150, 150))
    elif method == 1:
        # A plate of constant thickness folded along the steps.
        for (xa, ya), (xb, yb) in zip(profile, profile[1:]):
            p.line(xa + 4, ya + 4, xb + 4, yb + 4)
        p.line(x0, y0, x0 + 4, y0 + 4)
        p.line(x0 + 3 * run, y0 - 3 * rise, x0 + 3 * run + 4, y0 - 3 * rise + 4)
    elif method == 2:
        # Loose treads carried by an inclined stringer, no risers.
        for i in range(3):
            x, y = nose[i]
            p.polygon([(x - 2, y - rise - 3), (x + run + 1, y - rise - 3), (x + run + 1, y - rise), (x - 2, y - rise)],
                      fill=True)
        p.line(x0 - 2, y0 - 4, x0 + 3 * run + 2, y0 - 4 - 3 * rise - 2 * slope)
        p.line(x0 + 4, y0 + 2, x0 + 3 * run + 8, y0 + 2 - 3 * rise - 4 * slope)
        p.line(x0 - 2, y0 - 4, x0 + 4, y0 + 2)
    else:
        # An inclined slab without steps.
        p.line(x0, y0 - rise, x0 + 3 * run, y0 - 4 * rise)
        p.line(x0 + 6, y0 - 5, x0 + 3 * run, y0 - 5 - 3 * rise + 6 * slope)
        p.line(x0, y0 - rise, x0 + 6, y0 - 5)
        p.line(x0 + 3 * run, y0 - 4 * rise, x0 + 3 * run, y0 - 5 - 3 * rise + 6 * slope)
    p.line(2, y0, 20, y0)


def step_finishes(p):
    """One step with its finishes: the nosing D1, the riser finish D2, the tread finish D3."""
    floor, rise, x_riser = 62, 30, 50
    # The concrete step and the floor it stands on.
    p.polygon([(x_riser, floor), (x_riser, floor - rise), (110, floor - rise), (110, floor)])
    p.line(4, floor, x_riser, floor)
    # The riser finish, D2 thick, and the tread finish, D3 thick, reaching D1 past it.
    d1, d2, d3 = 8, 5, 5
    p.polygon([(x_riser - d2, floor), (x_riser - d2, floor - rise), (x_riser, floor - rise), (x_riser, floor)])
    top = floor - rise
    p.polygon([(x_riser - d2 - d1, top - d3), (110, top - d3), (110, top), (x_riser - d2 - d1, top)], fill=True)
    p.arrow(x_riser - d2 - d1, top - d3 - 8, x_riser - d2, top - d3 - 8)
    label(p, x_riser - d2 - d1 - 2, top - d3 - 17, "D1")
    p.arrow(x_riser - d2, floor + 6, x_riser, floor + 6)
    label(p, x_riser - d2 - 14, floor + 4, "D2")
    p.arrow(116, top - d3, 116, top)
    label(p, 104, top - d3 - 12, "D3")


def stringer_dims(p):
    """A tread on its stringer: LK1 above the tread's finish, LK2 below the step."""
    # The stringer rises from lower left to upper right; the treads sit in it.
    p.line(6, 60, 110, 12)
    p.line(6, 76, 110, 28)
    for x in (28, 58, 88):
        y = 60 - (x - 6) * 48 / 104
        p.polygon([(x - 10, y + 6), (x + 16, y + 6), (x + 16, y + 9), (x - 10, y + 9)], fill=True)
    x = 58
    y = 60 - (x - 6) * 48 / 104
    top = 60 - (x + 19 - 6) * 48 / 104
    p.arrow(x + 19, top, x + 19, y + 6)
    label(p, x + 14, top - 12, "LK1")
    # From the tread's underside down to the stringer's bottom edge.
    p.arrow(x - 4, y + 9, x - 4, 76 - (x - 4 - 6) * 48 / 104)
    label(p, x - 2, 76 - (x - 6) * 48 / 104 + 4, "LK2")


def break_values(p):
    """The break line across a flight in plan: its extension (1), angle (2) and gap (3)."""
    left, right = 30, 90
    for y in range(14, 76, 8):
        p.line(left, y, right, y)
    p.line(left, 6, left, 76)
    p.line(right, 6, right, 76)
    # Two parallel cut lines running past the flight's sides.
    a0, a1 = (left - 12, 58), (right + 12, 22)
    p.line(*a0, *a1)
    p.line(a0[0], a0[1] + 6, a1[0], a1[1] + 6)
    label(p, right + 14, 12, "1")
    p.arrow(right, 16, right + 12, 16)
    label(p, left - 20, 68, "2")
    for i in range(6):
        t = i / 5 * 0.55
        p.dot(left - 12 + 10 * math.cos(t), 58 - 10 * math.sin(t))
    p.line(left - 12, 58, left, 58)
    p.arrow(56, 45, 58, 51)
    label(p, 61, 50, "3")


def dashed(p, x0, y0, x1, y1, c=INK, on=3, off=2):
    """A line drawn in dashes of `on` dots with `off` dots between them."""
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        if i % (on + off) < on:
            t = i / n
            p.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)


def stair_line_parts(p):
    """A straight flight in plan with its ten kinds of lines numbered as the line type lists:
    contour and steps, the two finish lines, the cut lines, the line of travel and the
    railings, before the cut solid and after it dashed."""
    left, right, bottom, top, tread = 44, 104, 112, 8, 8
    cut = 60
    def before(y):
        return y > cut
    # Contour and steps (1 before the cut, 4 after it).
    for x in (left, right):
        p.line(x, bottom, x, cut + 4)
        dashed(p, x, cut - 4, x, top)
    dashed(p, left, top, right, top)
    for y in range(bottom, top, -tread):
        if before(y):
            p.line(left, y, right, y)
        else:
            dashed(p, left, y, right, y)
    # The two finish lines of the treads below the cut (2 and 3).
    for y in range(bottom - tread, cut + 4, -tread):
        p.line(left + 2, y + 2, right - 2, y + 2, (90, 90, 90))
        p.line(left + 2, y + 4, left + 20, y + 4, (90, 90, 90))
    # The cut lines (5 and 6).
    p.line(left - 8, cut + 10, right + 8, cut - 10)
    p.line(left - 8, cut + 15, right + 8, cut - 5)
    # The railings (9 and 10) inside the contour, and the line of travel (7 and 8).
    for x in (left + 5, right - 5):
        p.line(x, bottom - 2, x, cut + 6)
        dashed(p, x, cut - 2, x, top + 2)
    mid = (left + right) // 2
    p.circle(mid, bottom - 3, 2)
    p.line(mid, bottom - 5, mid, cut + 2)
    dashed(p, mid, cut - 6, mid, top + 4)
    p.line(mid - 3, top + 8, mid, top + 4), p.line(mid + 3, top + 8, mid, top + 4)
    # The numbers, each with a leader to its line.
    def number(text, x, y, tx, ty):
        p.line(x, y, tx + (4 * len(text) if tx < x else -2), ty + 2, (120, 120, 160))
        label(p, tx, ty, text)
    number("1", left, 100, 26, 100)
    number("2", right - 10, bottom - tread + 2, 112, 100)
    number("3", left + 12, bottom - 2 * tread + 4, 26, 88)
    number("4", left, 30, 26, 28)
    number("5", right + 6, cut - 8, 112, 44)
    number("6", right + 6, cut - 3, 112, 56)
    number("7", mid, 78, 112, 76)
    number("8", mid, 24, 112, 20)
    number("9", left + 5, 84, 26, 76)
    number("10", right - 5, 36, 112, 32)


def build():
    pics = {}

    def add(ident, draw, size=(W, H)):
        p = Picture(*size)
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
    # The slab sheet: the label bubble and its diameter.
    add(13065, lambda p: (p.circle(28, 16, 10), p.line(18, 16, 38, 16), p.line(28, 16, 28, 26),
                          p.line(18, 3, 38, 3), p.line(18, 1, 18, 5), p.line(38, 1, 38, 5)))
    # The level mark dialog: symbol types 1 to 5, then framed and plain numbers.
    for kind in range(1, 6):
        add(10230 + kind, lambda p, k=kind: level_mark(p, k))
    add(10236, lambda p: level_mark(p, 1, frame=True))
    add(10237, lambda p: level_mark(p, 1))
    # The label dialog: end marks 1 to 4 (plus, open, filled and closed arrow).
    for mark in range(1, 5):
        add(13250 + mark, lambda p, k=mark: label_mark(p, k))
    # The section level mark dialog: text styles 1 to 5, the two sides, proportions 1 to 3,
    # outline and filled triangles.
    for style in range(1, 6):
        add(10170 + style, lambda p, k=style: section_mark(p, style=k))
    add(10176, lambda p: section_mark(p, side=1))
    add(10177, lambda p: section_mark(p, side=2))
    for m in range(1, 4):
        add(10177 + m, lambda p, k=m: section_mark(p, m=k, a=4 if k < 3 else 2.5))
    add(10181, lambda p: section_mark(p))
    add(10182, lambda p: section_mark(p, filled=True))
    # The section sheet's plan page: end-mark styles 0 to 2.
    for style in range(3):
        add(13106 + style, lambda p, k=style: section_line_end(p, k))
    # The duplication dialog: the spacing between neighbouring copies, or the whole distance.
    def copies(p, span):
        for x in (6, 24, 42):
            p.line(x, 4, x + 8, 4), p.line(x + 8, 4, x + 8, 12), p.line(x + 8, 12, x, 12), p.line(x, 12, x, 4)
        p.arrow(10, 20, 10 + span, 20)
    add(13001, lambda p: copies(p, 18))
    add(13002, lambda p: copies(p, 36))
    # Larger pictures of whole pages: door/window dimensioning, wall levels, roof parameters.
    add(13120, door_annotation, (120, 80))
    add(13121, wall_heights, (120, 80))
    add(13122, roof_parameters, (120, 80))
    # The stair editor: the construction methods, the step finishes, the stringer's reach and
    # the break line.
    for method in range(4):
        add(13114 + method, lambda p, m=method: stair_section(p, m), (STAIR_W, STAIR_H))
    add(13306, step_finishes, (124, 80))
    add(13307, stringer_dims, (124, 80))
    add(13308, break_values, (120, 80))
    add(13305, stair_line_parts, (128, 120))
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
