#!/usr/bin/env python3
"""Draw the control bar's pictures into data/pictures/std/.

- clock_I_CC.bmp: the clock's tiles. The clock shows one round dial as a mosaic
  of eight pictures; for step n (0..60) tile I shows picture code(I, n). Every
  picture is cut from the whole face drawn at a side of 192 pixels, using the
  same tile rectangles the clock computes for that side, so the eight tiles of
  any step join without a seam. The red sector is the time left: n sixtieths
  of the face, emptied clockwise from twelve o'clock as the time runs out.
- _głośnik.bmp: the loudspeaker picture.

24-bit uncompressed bottom-up BMPs on the control bar's own background colour,
antialiased by supersampling. Standard library only.

Usage: gen_pictures.py [OUTDIR]
"""

import bisect
import math
import struct
import sys
from pathlib import Path

DEFAULT_OUT = Path(__file__).resolve().parents[2] / "data" / "pictures" / "std"

SIDE = 192
SS = 4                       # samples per pixel along each axis

BAR = (133, 170, 211)        # control bar background, the pictures sit on it
RIM = (44, 66, 104)
FACE = (252, 250, 242)
FILL = (226, 74, 56)
TICK = (70, 78, 92)
LOUD = (44, 66, 104)
BADGE = (250, 250, 246)

STEPS = 61


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


# The clock's tile rectangles as fractions of its side, held as 32-bit floats
# exactly as the clock holds them: at 192 pixels tile 2 is 30 wide, not 31.
_A, _B, _C, _D = f32(31 / 192), f32(161 / 192), f32(32 / 192), f32(161 / 192)
_MX, _MY = f32(f32(_A + _B) * 0.5), f32(f32(_C + _D) * 0.5)
TILE_FRACTIONS = [
    (0, 0, 1, _C), (0, _D, 1, 1), (0, _C, _A, _D), (_B, _C, 1, _D),
    (_A, _C, _MX, _MY), (_MX, _C, _B, _MY), (_A, _MY, _MX, _D), (_MX, _MY, _B, _D),
]


def tile_rect(i, side=SIDE):
    """(left, top, width, height) of tile i for a clock of the given side."""
    l, t, r, b = TILE_FRACTIONS[i]
    left, top = math.trunc(side * l), math.trunc(side * t)
    return left, top, math.trunc(side * r) - left, math.trunc(side * b) - top


def code(i, n):
    """Picture code that tile i shows at step n (0..60)."""
    if i == 0:
        return 0x3C if n == 60 else 0
    if i in (1, 2, 3):
        return 0
    if i == 4:
        return n if n <= 15 else (0x10 if n <= 59 else 0x3C)
    if i == 5:
        return 0 if n <= 45 else n
    if i == 6:
        if n <= 15:
            return 0
        return n if n <= 31 else (0x1F if n <= 59 else 0x3C)
    # tile 7
    if n <= 30:
        return 0
    if n <= 49:
        return n
    if n == 50:
        return 0x31
    if n <= 55:
        return 0x33
    return 0x38 if n <= 59 else 0x3C


def tile_name(i, c):
    return f"clock_{i}_{c:02X}.bmp"


def bmp_bytes(width, height, rows):
    """rows: top-down list of rows of (r, g, b). Written bottom-up, BGR, padded."""
    stride = (width * 3 + 3) & ~3
    pad = bytes(stride - width * 3)
    body = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            body += bytes((b, g, r))
        body += pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def sample_offsets():
    return [(i + 0.5) / SS for i in range(SS)]


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from a point to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


# ---- clock ----------------------------------------------------------------

# The dial's centre is the corner where the four quarter tiles meet.
CX, CY = tile_rect(7)[0], tile_rect(7)[1]
R_FACE = 60.0
R_RIM = 66.0          # the rim spills into the bands; it is the same at every step
TICK_IN, TICK_OUT, TICK_W = 50.0, 57.0, 3.2
HUB = 5.5


def clock_static(x, y):
    """Colour of a sample that does not depend on the step, or None for the face."""
    dx, dy = x - CX, y - CY
    r = math.hypot(dx, dy)
    # Stopwatch crown above twelve: a stem and a rounded button.
    if r >= R_FACE:
        if r < R_RIM:
            return RIM
        if abs(dx) <= 4.0 and CY - R_RIM - 11 <= y < CY:
            return RIM
        if seg_dist(x, y, CX - 7, CY - R_RIM - 11, CX + 7, CY - R_RIM - 11) <= 4.5:
            return RIM
        return BAR
    if r <= HUB:
        return RIM
    if TICK_IN <= r <= TICK_OUT + TICK_W:
        for k in range(12):
            a = k * math.pi / 6
            sx, sy = math.sin(a), -math.cos(a)
            if seg_dist(x, y, CX + TICK_IN * sx, CY + TICK_IN * sy,
                        CX + TICK_OUT * sx, CY + TICK_OUT * sy) <= TICK_W / 2:
                return TICK
    return None


def minutes(x, y):
    """Angle of a point, clockwise from twelve o'clock, in minutes 0..60."""
    a = math.atan2(x - CX, -(y - CY))
    if a < 0:
        a += 2 * math.pi
    return a * 60 / (2 * math.pi)


class ClockFace:
    """The face at any step. Per pixel it keeps the summed colour of the samples
    that never change and the sorted angles of the face samples; a step then only
    counts how many face samples lie in the sector."""

    def __init__(self):
        offs = sample_offsets()
        self.static = []
        self.angles = []
        for py in range(SIDE):
            srow, arow = [], []
            for px in range(SIDE):
                acc = [0, 0, 0]
                angs = []
                for oy in offs:
                    for ox in offs:
                        c = clock_static(px + ox, py + oy)
                        if c is None:
                            angs.append(minutes(px + ox, py + oy))
                        else:
                            acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]
                angs.sort()
                srow.append(acc)
                arow.append(angs)
            self.static.append(srow)
            self.angles.append(arow)

    def render(self, n):
        """Rows of the whole face at step n: the sector from 60 - n to 60 minutes."""
        start = 60 - n
        total = SS * SS
        rows = []
        for py in range(SIDE):
            row = []
            for px in range(SIDE):
                acc = self.static[py][px]
                angs = self.angles[py][px]
                filled = len(angs) - bisect.bisect_left(angs, start) if n > 0 else 0
                empty = len(angs) - filled
                row.append(tuple(
                    (acc[k] + filled * FILL[k] + empty * FACE[k] + total // 2) // total
                    for k in range(3)))
            rows.append(row)
        return rows


def crop(rows, rect):
    left, top, w, h = rect
    return [r[left:left + w] for r in rows[top:top + h]]


def clock_tiles():
    """{(tile, code): rows}, checking that every step that shares a picture code
    really draws that tile the same."""
    face = ClockFace()
    tiles = {}
    for n in range(STEPS):
        rows = face.render(n)
        for i in range(8):
            key = (i, code(i, n))
            part = crop(rows, tile_rect(i))
            if key not in tiles:
                tiles[key] = part
            elif tiles[key] != part:
                raise SystemExit(f"tile {i} differs between steps sharing code {key[1]:02X} (step {n})")
    return tiles


# ---- loudspeaker ----------------------------------------------------------

def loudspeaker_colour(x, y):
    c = SIDE / 2
    dx, dy = x - c, y - c
    if math.hypot(dx, dy) > 88:
        return BAR
    x += 7    # the waves make the drawing wider on the right: centre it on the badge
    # Body: a box with rounded corners, then the cone widening to the right.
    if 38 <= x <= 70 and 74 <= y <= 118:
        qx, qy = max(42 - x, 0, x - 66), max(78 - y, 0, y - 114)
        if math.hypot(qx, qy) <= 4:
            return LOUD
    if 66 <= x <= 104:
        half = 22 + (x - 66) * (56 - 22) / (104 - 66)
        if abs(y - c) <= half:
            return LOUD
    # Three sound waves, arcs around the cone's mouth, with round ends.
    ox, oy = 104, c
    r = math.hypot(x - ox, y - oy)
    ang = math.atan2(y - oy, x - ox)
    for radius in (22, 42, 62):
        w = 5.5
        span = math.radians(42)
        if abs(r - radius) <= w and abs(ang) <= span:
            return LOUD
        for s in (-1, 1):
            ex, ey = ox + radius * math.cos(span), oy + s * radius * math.sin(span)
            if math.hypot(x - ex, y - ey) <= w:
                return LOUD
    return BADGE


def render(colour):
    offs = sample_offsets()
    total = SS * SS
    rows = []
    for py in range(SIDE):
        row = []
        for px in range(SIDE):
            acc = [0, 0, 0]
            for oy in offs:
                for ox in offs:
                    c = colour(px + ox, py + oy)
                    acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]
            row.append(tuple((v + total // 2) // total for v in acc))
        rows.append(row)
    return rows


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else DEFAULT_OUT
    out.mkdir(parents=True, exist_ok=True)
    tiles = clock_tiles()
    for (i, c), rows in sorted(tiles.items()):
        (out / tile_name(i, c)).write_bytes(bmp_bytes(len(rows[0]), len(rows), rows))
    (out / "_głośnik.bmp").write_bytes(bmp_bytes(SIDE, SIDE, render(loudspeaker_colour)))
    print(f"{len(tiles)} clock tiles and the loudspeaker written to {out}")


if __name__ == "__main__":
    main(sys.argv)
