#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/seed-*.

Small, well-formed files of every kind the readers meet, plus a few that break one rule
each. Inputs that a fuzzer found are kept beside them as finding-* and are not written here.
Run from anywhere: python3 tests/fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
MATERIAL = os.path.join(HERE, "..", "..", "data", "material", "qel_Zarvelin_Czytanie.txt")


def cp(text):
    return text.encode("cp1250")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


# --- pictures -------------------------------------------------------------------------------

def bmp(width, height, bpp, pixels, palette=b"", compression=0, info=40, masks=b""):
    header_size = 14 + info + len(masks) + len(palette)
    if info == 12:
        dib = struct.pack("<IHHHH", 12, width, abs(height), 1, bpp)
    else:
        dib = struct.pack("<IiiHHIIiiII", info, width, height, 1, bpp, compression, len(pixels), 2835, 2835,
                          len(palette) // 4, 0)
        dib += b"\0" * (info - 40)
    file_header = b"BM" + struct.pack("<IHHI", header_size + len(pixels), 0, 0, header_size)
    return file_header + dib + masks + palette + pixels


def rows(width, height, bpp, value):
    stride = (width * bpp + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytes(value(x, y) for x in range(stride))
        out += row
    return out


def pictures():
    write("picture", "24bit.bmp", bmp(4, 3, 24, rows(4, 3, 24, lambda x, y: (x * 40 + y * 7) & 0xFF)))
    write("picture", "24bit-top-down.bmp", bmp(3, -2, 24, rows(3, 2, 24, lambda x, y: 0x80 + x)))
    grey = b"".join(bytes((i * 16, i * 16, i * 16, 0)) for i in range(16))
    write("picture", "8bit-palette.bmp", bmp(5, 4, 8, rows(5, 4, 8, lambda x, y: (x + y) % 16), grey))
    write("picture", "4bit-palette.bmp", bmp(6, 2, 4, rows(6, 2, 4, lambda x, y: 0x12 + y), grey))
    mono = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    write("picture", "1bit.bmp", bmp(9, 3, 1, rows(9, 3, 1, lambda x, y: 0xA5), mono))
    rle = bytes((3, 1, 2, 2, 0, 0, 4, 3, 0, 1))  # runs, end of line, end of bitmap
    write("picture", "rle8.bmp", bmp(5, 2, 8, rle, grey, compression=1))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    write("picture", "16bit-565.bmp", bmp(3, 2, 16, rows(3, 2, 16, lambda x, y: 0x1F * x), compression=3, masks=masks))
    write("picture", "32bit.bmp", bmp(2, 2, 32, bytes(range(16)), info=108))
    write("picture", "os2-core.bmp", bmp(2, 2, 24, rows(2, 2, 24, lambda x, y: 9), info=12))
    truncated = bmp(4, 3, 24, rows(4, 3, 24, lambda x, y: 1))
    write("picture", "short-pixels.bmp", truncated[:-10])
    write("picture", "jpeg-bytes.jpg", b"\xff\xd8\xff\xe0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0\xff\xd9")


# --- sounds ---------------------------------------------------------------------------------

def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def wave(fmt_tag, channels, rate, bits, samples, extra=b"", chunks_before=b"", fmt_extra=b""):
    align = channels * bits // 8 if bits else 1
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * align, align, bits) + fmt_extra
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunks_before + chunk(b"data", samples) + extra
    return b"RIFF" + struct.pack("<I", len(body)) + body


def sounds():
    write("sound", "pcm8-mono.wav", wave(1, 1, 8000, 8, bytes(range(0, 256, 8))))
    write("sound", "pcm16-stereo.wav", wave(1, 2, 22050, 16, struct.pack("<16h", *range(-8000, 8000, 1000))))
    write("sound", "pcm24-mono.wav", wave(1, 1, 44100, 24, bytes(30)))
    write("sound", "float32.wav", wave(3, 1, 16000, 32, struct.pack("<4f", 0.0, 0.5, -0.5, 1.0)))
    write("sound", "list-before-data.wav",
          wave(1, 1, 11025, 16, bytes(20), chunks_before=chunk(b"LIST", b"INFOISFT" + struct.pack("<I", 3) + b"ab\0")))
    adpcm_extra = struct.pack("<HH", 2, 505)
    write("sound", "ima-adpcm.wav", wave(0x11, 1, 8000, 4, bytes(256), fmt_extra=adpcm_extra))
    write("sound", "data-size-past-end.wav",
          b"RIFF" + struct.pack("<I", 36 + 8) + b"WAVE" + chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8))
          + b"data" + struct.pack("<I", 1 << 30) + bytes(8))
    write("sound", "no-data.wav", b"RIFF" + struct.pack("<I", 28) + b"WAVE"
          + chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)))


# --- archives -------------------------------------------------------------------------------

def archive(entries, count=None, unused=0x5A5A5A5A):
    """entries: (name bytes, data bytes, type) or (name, data, type, offset, size) overrides."""
    directory = 4 + sum(len(e[0]) + 17 for e in entries)
    records, blobs, offset = b"", b"", directory
    for e in entries:
        name, data, kind = e[0], e[1], e[2]
        at, size = (e[3], e[4]) if len(e) > 3 else (offset, len(data))
        records += struct.pack("<I", unused) + name + b"\0" + struct.pack("<iiI", at, size, kind)
        blobs += data
        offset += len(data)
    return struct.pack("<i", len(entries) if count is None else count) + records + blobs


def archives():
    tiny_bmp = bmp(2, 2, 24, rows(2, 2, 24, lambda x, y: 200))
    tiny_wav = wave(1, 1, 8000, 8, bytes(16))
    text = cp("POZIOM 1\n1. kot, pies, <b>stół</b>\n")
    write("archive", "module-like.dat", archive([
        (cp("Proszę Poprawić.wav"), tiny_wav, 255),
        (cp("qel_Zarvelin_Czytanie.txt"), text, 1),
        (cp("STD\\clock_0_00.bmp"), tiny_bmp, 255),
        (cp("std\\_głośnik.bmp"), tiny_bmp, 4),
        (cp("obrazek.jpeg"), b"\xff\xd8\xff\xd9", 255),
        (cp("bez kropki"), b"x", 255),
        (cp("siedem.bin"), b"", 7),
    ]))
    write("archive", "empty.dat", struct.pack("<i", 0))
    write("archive", "count-past-records.dat", archive([(b"a.txt", b"abc\n", 1)], count=40))
    write("archive", "negative-count.dat", archive([(b"a.txt", b"abc", 1)], count=-3))
    write("archive", "bad-ranges.dat", archive([
        (b"negative size.txt", b"", 1, 30, -5),
        (b"past end.wav", b"", 3, 1 << 30, 64),
        (b"negative offset.bmp", b"", 4, -100, 10),
        (b"runs over.txt", b"abcdef", 1, 40, 1000),
    ]))
    write("archive", "duplicate-names.dat", archive([(b"x.txt", b"1", 1), (b"X.TXT", b"2", 1), (b"x.txt", b"3", 1)]))
    write("archive", "name-not-ended.dat", struct.pack("<i", 1) + b"\0\0\0\0" + b"no zero after this name")


# --- material -------------------------------------------------------------------------------

def materials():
    with open(MATERIAL, encoding="utf-8") as f:
        real = f.read()
    write("material", "module-material.txt", cp(real))
    write("material", "rules.txt", cp(
        "1. przed nagłówkiem, <b>pominięty</b>\n"
        "POZIOM\n"
        "7. kot, pies, <b>czarny stół</b>, koń\n"
        "3, <b>dom</b>, las\n"
        "kot , pies , <b>mysz</b>\n"
        "\n"
        "<b>czarny\tkot</b>, pies\r\n"
        "Poziom 2, nie nagłówek\n"
        "POZIOM 3 reszta pominięta\n"
        "8. jeden, dwa, trzy, cztery, <b>pięć</b>, sześć\n"
        "9. bez zaznaczenia, tylko, słowa,\n"
        "10. a b c d e f g h i j k l m n o p q r s t u v w\n"
        "a b c d e f g h i j k l m n o p q r s t u v w\n"))
    write("material", "bad-number.txt", cp("POZIOM 1\n1. a, <b>b</b>\nx. c, <b>d</b>\n"))
    write("material", "lone-dot.txt", cp("POZIOM 1\n. a, <b>b</b>\n"))
    write("material", "headers-only.txt", cp("POZIOM\nPOZIOM 2\nPOZIOM\n"))
    write("material", "long-line.txt", cp("POZIOM 1\n1. " + "ą" * 10050 + ", <b>x</b>\n"))


if __name__ == "__main__":
    pictures()
    sounds()
    archives()
    materials()
