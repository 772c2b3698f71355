#!/usr/bin/env python3
"""Writes the business letter beside this file as KOI8-R with CR LF line ends,
repeated to exactly SIZE bytes: the text that cyrdecode and iconv both turn
into Windows-1251 in the command-line benchmark.

usage: koi8r_file.py OUT SIZE
"""
import pathlib
import sys


def main():
    out, size = sys.argv[1], int(sys.argv[2])
    letter = pathlib.Path(__file__).with_name("letter.txt").read_text(encoding="utf-8")
    unit = letter.replace("\n", "\r\n").encode("koi8_r")
    data = unit * (size // len(unit) + 1)
    pathlib.Path(out).write_bytes(data[:size])


if __name__ == "__main__":
    main()
