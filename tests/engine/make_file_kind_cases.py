#!/usr/bin/env python3
"""Writes file_kind_cases.h: the first bytes of files made by Python's own
writers (zipfile, gzip, zlib for a PNG, the codecs for wide text) and of small
documents in the image and PDF formats, each with the kind a front end must
find in it: text, or what else it is.

Usage: make_file_kind_cases.py OUTPUT
"""
import gzip
import io
import struct
import sys
import zipfile
import zlib

LETTER = "Здравствуйте, Иван! Отчёт за июнь готов.\r\n"


def png():
    """A one-pixel PNG: its signature and the IHDR, IDAT and IEND chunks."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(b"\0\0\0\0")) + chunk(b"IEND", b"")


def gif():
    """A one-pixel GIF89a: screen, colour table, image, trailer."""
    return (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff" +
            b",\0\0\0\0\1\0\1\0\0\2\2D\1\0;")


def gif87():
    return b"GIF87a" + gif()[6:]


def jpeg():
    """The start of a JFIF file: SOI, then the APP0 segment."""
    return b"\xff\xd8\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\1\1\0\0\1\0\1\0\0"


def pdf():
    return b"%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"


def zipped():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("letter.txt", LETTER)
    return out.getvalue()


def empty_zip():
    out = io.BytesIO()
    zipfile.ZipFile(out, "w").close()
    return out.getvalue()


CASES = [
    ("a KOI8-R letter", LETTER.encode("koi8_r"), "text"),
    ("a UTF-8 letter", LETTER.encode("utf-8"), "text"),
    ("an empty file", b"", "text"),
    ("UTF-16 (LE) with its mark", LETTER.encode("utf-16"), "text"),
    ("UTF-16 (BE) with its mark", b"\xfe\xff" + LETTER.encode("utf-16-be"), "text"),
    ("UTF-32 (LE) with its mark", LETTER.encode("utf-32"), "text"),
    ("UTF-32 (BE) with its mark", b"\0\0\xfe\xff" + LETTER.encode("utf-32-be"), "text"),
    ("UTF-16 without a mark", LETTER.encode("utf-16-le"), "zero-byte"),
    ("a zero byte in the start", LETTER.encode("utf-8") * 10 + b"\0" + LETTER.encode("utf-8"), "zero-byte"),
    ("a zero byte far beyond the start", LETTER.encode("utf-8") * 400 + b"\0", "text"),
    ("a text that begins like a signature", b"PKWARE and GIF8 " + LETTER.encode("utf-8"), "text"),
    ("a PNG", png(), "png"),
    ("a JPEG", jpeg(), "jpeg"),
    ("a GIF89a", gif(), "gif"),
    ("a GIF87a", gif87(), "gif"),
    ("a PDF", pdf(), "pdf"),
    ("a ZIP archive", zipped(), "zip"),
    ("an empty ZIP archive", empty_zip(), "zip"),
    ("a gzip file", gzip.compress(LETTER.encode("utf-8")), "gzip"),
]


def c_bytes(data):
    return '"' + "".join("\\x%02x" % b for b in data) + '"'


def main():
    lines = ["// Made by make_file_kind_cases.py: do not edit.", "#pragma once", "#include <string_view>",
             "struct FileKindCase { const char* name; std::string_view bytes; const char* kind; };",
             "inline const FileKindCase FILE_KIND_CASES[] = {"]
    for name, data, kind in CASES:
        lines.append('    {"%s", std::string_view(%s, %d), "%s"},' % (name, c_bytes(data), len(data), kind))
    lines.append("};")
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


main()
