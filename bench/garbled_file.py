#!/usr/bin/env python3
"""Writes the business letter beside this file with CR LF line ends, garbled
with Python's codecs as KIND says and repeated as often as it fits in SIZE
bytes, and beside it OUT.expected: what the repair must give.

  koi8r            KOI8-R bytes, which cyrdecode --charset=cp1251 and iconv
                   both turn into Windows-1251
  koi8r-yo         KOI8-R bytes of the letter with ё beside this file, whose
                   repair into UTF-8 is the reading that completes scheme 3
  koi8r-as-cp1251  UTF-8 of KOI8-R shown as Windows-1251 (scheme 3)
  utf8-as-cp1251   UTF-8 of UTF-8 shown as Windows-1251 (its undefined byte
                   0x98 as U+0098, as browsers show it)
  kept             the letter in UTF-8, which needs no repair

usage: garbled_file.py KIND OUT SIZE
"""
import pathlib
import sys


def cp1251_shown(data):
    return "".join(bytes([b]).decode("cp1251") if b != 0x98 else "\u0098" for b in data)


KINDS = {
    "koi8r": lambda text: (text.encode("koi8_r"), text.encode("cp1251")),
    "koi8r-yo": lambda text: (text.encode("koi8_r"), text.encode("utf-8")),
    "koi8r-as-cp1251": lambda text: (cp1251_shown(text.encode("koi8_r")).encode("utf-8"), text.encode("utf-8")),
    "utf8-as-cp1251": lambda text: (cp1251_shown(text.encode("utf-8")).encode("utf-8"), text.encode("utf-8")),
    "kept": lambda text: (text.encode("utf-8"), text.encode("utf-8")),
}


def main():
    kind, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    name = "letter_yo.txt" if kind == "koi8r-yo" else "letter.txt"
    letter = pathlib.Path(__file__).with_name(name).read_text(encoding="utf-8").replace("\n", "\r\n")
    garbled, expected = KINDS[kind](letter)
    count = size // len(garbled)
    pathlib.Path(out).write_bytes(garbled * count)
    pathlib.Path(out + ".expected").write_bytes(expected * count)


if __name__ == "__main__":
    main()
