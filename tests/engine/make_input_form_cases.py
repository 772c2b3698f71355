#!/usr/bin/env python3
"""Writes input_form_cases.h: the bytes of files in every form an input can
take, each with the form it must be read in and its text as Python's codecs
decode it (errors='replace' after a byte-order mark, so that each ill-formed
unit is U+FFFD), and how many units were replaced.

Usage: make_input_form_cases.py OUTPUT
"""
import codecs
import sys

TEXT = "Здравствуйте, Иван! Всё хорошо 😀"
MARKS = [  # form, the mark, the codec that reads what follows it
    ("Utf8Bom", codecs.BOM_UTF8, "utf-8"),
    ("Utf16Le", codecs.BOM_UTF16_LE, "utf-16-le"),
    ("Utf16Be", codecs.BOM_UTF16_BE, "utf-16-be"),
    ("Utf32Le", codecs.BOM_UTF32_LE, "utf-32-le"),
    ("Utf32Be", codecs.BOM_UTF32_BE, "utf-32-be"),
]


def unit(value, codec):
    """One code unit of `value` in a UTF-16 or UTF-32 codec, surrogates included."""
    size = 4 if "32" in codec else 2
    return value.to_bytes(size, "little" if codec.endswith("le") else "big")


def marked_cases():
    cases = []
    for form, mark, codec in MARKS:
        body = TEXT.encode(codec)
        damaged = [("whole", body)]
        if form == "Utf8Bom":
            damaged += [
                ("a stray continuation byte", body[:10] + b"\x80" + body[10:]),
                ("an overlong form", b"A\xe0\x80B"),
                ("a surrogate", b"A\xed\xa0\x80B"),
                ("a three-byte character cut short", b"A\xe2\x82B"),
                ("a byte never in UTF-8", b"\xff" + body),
                ("a character cut off at the end", body + "😀".encode()[:3]),
            ]
        elif "16" in codec:
            damaged += [
                ("a lone high surrogate", unit(0xD83D, codec) + "A".encode(codec) + body),
                ("a lone low surrogate", body + unit(0xDE00, codec) + "B".encode(codec)),
                ("two high surrogates, then a low one", unit(0xD83D, codec) + unit(0xD83D, codec) + unit(0xDE00, codec)),
                ("a high surrogate at the end", body + unit(0xD83D, codec)),
                ("a high surrogate and half a unit at the end", body + unit(0xD83D, codec) + b"\x41"),
                ("half a unit at the end", body + b"\x41"),
            ]
        else:
            damaged += [
                ("a value beyond U+10FFFF", unit(0x110000, codec) + body),
                ("a surrogate", body + unit(0xD800, codec) + "C".encode(codec)),
                ("three bytes cut off at the end", body + b"\x41\x00\x00"),
                ("one byte cut off at the end", body + b"\x41"),
            ]
        for name, data in damaged:
            text = data.decode(codec, errors="replace")
            cases.append((f"{form}: {name}", mark + data, form, text.encode("utf-8", "surrogatepass"),
                          text.count("\ufffd")))
    return cases


def unmarked_cases():
    utf8 = TEXT.encode()
    cp1251 = "Здравствуйте, Иван! Всё хорошо".encode("cp1251")
    stray = "Всё хорошо, спасибо".encode()  # UTF-8 with no byte 0x98, which Python's Windows-1251 lacks
    stray = stray[:8] + b"\xe0" + stray[8:]
    return [
        ("no mark: UTF-8", utf8, "Utf8", utf8, 0),
        ("no mark: ASCII", b"Hello, world", "Utf8", b"Hello, world", 0),
        ("no mark: empty", b"", "Utf8", b"", 0),
        ("no mark: Windows-1251 bytes", cp1251, "Cp1251", cp1251.decode("cp1251").encode(), 0),
        ("no mark: UTF-8 with one stray byte", stray, "Cp1251", stray.decode("cp1251").encode(), 0),
        # A letter cut off at the end of UTF-8 keeps its bytes; after nothing but
        # ASCII the same byte is a Windows-1251 letter.
        ("no mark: UTF-8 whose last letter is cut off", utf8 + "д".encode()[:1], "Utf8", utf8 + "д".encode()[:1], 0),
        ("no mark: ASCII and a cut-off letter", b"Hello \xd0", "Cp1251", b"Hello \xd0".decode("cp1251").encode(), 0),
        ("no mark: what a UTF-16 mark of one byte would be", b"\xff", "Cp1251", b"\xff".decode("cp1251").encode(), 0),
    ]


def literal(data):
    return '"' + "".join(f"\\x{b:02x}" for b in data) + '"'


def main():
    lines = ["// Made by make_input_form_cases.py from Python's codecs; do not edit.", "#pragma once", "",
             "#include <cstddef>", "#include <cstdint>", "", '#include "input_form.h"', "",
             "struct InputFormCase {", "    const char* name;", "    const char* bytes;", "    std::size_t length;",
             "    cyr::InputForm form;", "    const char* text;", "    std::size_t textLength;",
             "    std::uint64_t replaced;", "};", "", "inline constexpr InputFormCase INPUT_FORM_CASES[] = {"]
    for name, data, form, text, replaced in marked_cases() + unmarked_cases():
        lines.append(f'    {{"{name}", {literal(data)}, {len(data)}, cyr::InputForm::{form}, {literal(text)}, '
                     f'{len(text)}, {replaced}}},')
    lines.append("};")
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
