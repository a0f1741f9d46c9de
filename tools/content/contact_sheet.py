#!/usr/bin/env python3
"""Put all 61 clock steps together from the tile pictures, as the clock does,
into one PNG: a quick look shows whether the dial runs down evenly and whether
the tiles join without seams.

Usage: contact_sheet.py [PICTURE_DIR [OUT.png]]
"""

import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_pictures import SIDE, STEPS, code, tile_name, tile_rect  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
COLS = 8
LABEL_H = 24
GAP = 8
PAPER = (255, 255, 255)
INK = (0, 0, 0)

# 3x5 digits, one string of rows per digit.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]


def read_bmp(path):
    data = path.read_bytes()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    hsize, w, h, planes, bpp, comp = struct.unpack_from("<IiiHHI", data, 14)
    if hsize != 40 or planes != 1 or bpp != 24 or comp != 0 or w <= 0 or h <= 0:
        raise ValueError(f"{path}: not an uncompressed bottom-up 24-bit BMP")
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h):
        base = offset + (h - 1 - y) * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(w)])
    return rows


def png_bytes(width, height, rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def draw_number(canvas, x, y, value, scale=3):
    for ch in str(value):
        glyph = DIGITS[int(ch)]
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    for yy in range(scale):
                        for xx in range(scale):
                            canvas[y + gy * scale + yy][x + gx * scale + xx] = INK
        x += 4 * scale


def main(argv):
    pictures = Path(argv[1]) if len(argv) > 1 else ROOT / "data" / "pictures" / "std"
    out = Path(argv[2]) if len(argv) > 2 else ROOT / "docs" / "clock-contact-sheet.png"
    cache = {}
    rows_n = (STEPS + COLS - 1) // COLS
    cell_w, cell_h = SIDE + GAP, SIDE + LABEL_H + GAP
    width, height = COLS * cell_w + GAP, rows_n * cell_h + GAP
    canvas = [[PAPER] * width for _ in range(height)]
    for n in range(STEPS):
        ox = GAP + (n % COLS) * cell_w
        oy = GAP + (n // COLS) * cell_h
        draw_number(canvas, ox, oy + 2, n)
        oy += LABEL_H
        for i in range(8):
            name = tile_name(i, code(i, n))
            if name not in cache:
                cache[name] = read_bmp(pictures / name)
            tile = cache[name]
            left, top, w, h = tile_rect(i)
            if len(tile) != h or len(tile[0]) != w:
                raise SystemExit(f"{name}: {len(tile[0])}x{len(tile)}, the clock wants {w}x{h}")
            for y in range(h):
                canvas[oy + top + y][ox + left:ox + left + w] = tile[y]
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png_bytes(width, height, canvas))
    print(f"{STEPS} steps from {len(cache)} pictures -> {out}")


if __name__ == "__main__":
    main(sys.argv)
