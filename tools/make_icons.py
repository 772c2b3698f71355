#!/usr/bin/env python3
"""Draws the program's two icons, 32 x 32 pixels in 16 colours, and writes them
as .ico files: icon_1.ico (a letter sticking out of an envelope, with a
Cyrillic letter on it) for the main window, icon_2.ico (a page with a question
mark) for the help window.

    make_icons.py DIR            write both files into DIR
    make_icons.py --check DIR    exit 1 unless the files in DIR are what this draws
"""
import struct
import sys
from pathlib import Path

SIZE = 32
# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, NAVY, GREY, DARK_GREY, YELLOW, BLUE, WHITE = 0, 1, 4, 7, 8, 11, 12, 15
CLEAR = None

GLYPHS = {
    "ya": ["01111", "10001", "10001", "01111", "00101", "01001", "10001"],
    "question": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
}


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def box(pixels, left, top, right, bottom, fill, border):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            pixels[y][x] = border if edge else fill


def line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        pixels[round(y0 + (y1 - y0) * i / steps)][round(x0 + (x1 - x0) * i / steps)] = colour


def glyph(pixels, name, left, top, scale, colour):
    for row, bits in enumerate(GLYPHS[name]):
        for column, bit in enumerate(bits):
            if bit == "1":
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[top + row * scale + dy][left + column * scale + dx] = colour


def letter_in_envelope():
    pixels = blank()
    box(pixels, 7, 1, 24, 22, WHITE, DARK_GREY)
    glyph(pixels, "ya", 11, 2, 2, BLUE)
    box(pixels, 1, 17, 30, 30, YELLOW, BLACK)
    line(pixels, 1, 17, 15, 25, DARK_RED)
    line(pixels, 16, 25, 30, 17, DARK_RED)
    return pixels


def help_page():
    pixels = blank()
    box(pixels, 5, 1, 26, 30, WHITE, BLACK)
    for i in range(6):  # the folded corner: cut off above the diagonal, grey below it
        for x in range(22 + i, 27):
            pixels[1 + i][x] = CLEAR
        pixels[1 + i][21 + i] = BLACK
        pixels[1 + i][21] = BLACK
        pixels[6][21 + i] = BLACK
        for x in range(22, 21 + i):
            pixels[1 + i][x] = GREY
    glyph(pixels, "question", 8, 6, 3, NAVY)
    return pixels


def encode_ico(pixels):
    colours = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = pixels[y]
        for x in range(0, SIZE, 2):
            high, low = (0 if p is CLEAR else p for p in row[x:x + 2])
            colours.append(high << 4 | low)
        bits = 0
        for x in range(SIZE):
            bits = bits << 1 | (row[x] is CLEAR)
        mask += bits.to_bytes(4, "big")
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(colours) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


ICONS = {"icon_1.ico": letter_in_envelope, "icon_2.ico": help_page}


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    directory = Path(argv[0])
    stale = []
    for name, draw in ICONS.items():
        data = encode_ico(draw())
        path = directory / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("not what tools/make_icons.py draws: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
