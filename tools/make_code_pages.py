#!/usr/bin/env python3
"""Writes the Unicode tables of the 8-bit code pages through which garbled text
is shown (the views) and in which Russian is stored, from Python's own codecs.
A byte that a code page leaves undefined is shown as the C1 control of the same
number (U+0080..U+009F), as browsers show it.

  make_code_pages.py OUTPUT     write the table header
  make_code_pages.py --check F  exit 1 unless F is what would be written
"""
import sys

# Name in the engine, Python codec; Windows-1251 and CP866 live in codepage.h.
CODE_PAGES = [
    ("KOI8R_UNICODE", "koi8_r"),
    ("CP1252_UNICODE", "cp1252"),
    ("LATIN1_UNICODE", "latin_1"),
    ("CP437_UNICODE", "cp437"),
    ("MAC_CYRILLIC_UNICODE", "mac_cyrillic"),
    ("MAC_ROMAN_UNICODE", "mac_roman"),
    ("ISO88595_UNICODE", "iso8859_5"),
]


def code_point(byte, codec):
    try:
        return ord(bytes([byte]).decode(codec))
    except UnicodeDecodeError:
        return byte


def render():
    out = [
        "// Made by tools/make_code_pages.py from Python's codecs; do not edit.",
        "// The Unicode code point of each byte 0x80..0xFF; an undefined byte is",
        "// carried as the C1 control of its own number.",
        "#pragma once",
        "",
        "namespace cyr {",
        "",
    ]
    for name, codec in CODE_PAGES:
        out.append(f"inline constexpr char16_t {name}[128] = {{  // {codec}")
        for row in range(0x80, 0x100, 16):
            cells = ", ".join(f"0x{code_point(b, codec):04X}" for b in range(row, row + 16))
            out.append(f"    /* 0x{row:02X} */ {cells},")
        out.append("};")
        out.append("")
    out.append("}  // namespace cyr")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != render():
                print(f"{argv[2]} is not what tools/make_code_pages.py makes; run it again", file=sys.stderr)
                return 1
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(render())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
