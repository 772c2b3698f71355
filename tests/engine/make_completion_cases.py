#!/usr/bin/env python3
"""Writes completion_cases.h: for each reading that completes a scheme, what
Python's codecs make of every byte, and texts whose letters beyond the
scheme's tables first appear a mebibyte in.

Usage: make_completion_cases.py OUTPUT
"""
import sys

from make_repair_cases import shown

# Each completing reading: its name, the view the text was shown through and
# the code page its bytes were written in.
COMPLETIONS = [
    ("koi8r-as-cp1251", "cp1251", "koi8_r"),
    ("cp866-as-cp1251", "cp1251", "cp866"),
    ("maccyrillic-as-cp1251", "cp1251", "mac_cyrillic"),
    ("cp1251-as-koi8r", "koi8_r", "cp1251"),
    ("iso8859-5-as-cp1251", "cp1251", "iso8859_5"),
]

LEAD = "Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.\r\n"
# MacCyrillic shown as Windows-1251 is told from correct text by its capitals.
MAC_LEAD = "Здравствуйте, Иван! Я Получил Ваше Письмо. Пожалуйста, Пришлите Мне Новый Адрес Сервера.\r\n"
# What each code page holds beyond the letters of the schemes' tables.
LATE = [
    ("koi8r-as-cp1251", "koi8_r", LEAD, "Ещё раз: Ёлка ─┼─ │ ≈ √ ° ©, конец.\r\n"),
    ("cp866-as-cp1251", "cp866", LEAD, "Ещё раз: Ёлка, їжак Їжак, Євген є, Ўзбек ў, № 5 ─┼─ │ √ ° ∙ ■, конец.\r\n"),
    ("maccyrillic-as-cp1251", "mac_cyrillic", MAC_LEAD,
     "Ещё Раз: Ёлка, Іній і, Їжак ї, Євген є, Ґанок ґ, № 5 … ≈ √ «Конец» — Всё.\r\n"),
    ("iso8859-5-as-cp1251", "iso8859_5", LEAD, "Ещё раз: Ёлка, Іній і, Їжак ї, Євген є, № 5, конец.\r\n"),
    ("cp1251-as-koi8r", None, LEAD, "Ещё раз: Ёлка, «№ 5» — конец.\r\n"),
]
MEBIBYTE = 1 << 20


def c_string(text):
    """A C string literal of the UTF-8 bytes, every byte outside printable
    ASCII as a three-digit octal escape."""
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\' else "\\%03o" % b
                         for b in text.encode("utf-8")) + '"'


def garbled(text, encoding):
    if encoding is None:  # Windows-1251 shown as KOI8-R
        return shown(text.encode("cp1251"), "koi8_r")
    return shown(text.encode(encoding), "cp1251")


def main():
    out = ["// Made by make_completion_cases.py from Python's codecs; do not edit.\n#pragma once\n\n",
           "namespace completion_cases {\n\nstruct Completion {\n    const char* reading;\n",
           "    char32_t shown[128];  // what the view shows of bytes 0x80..0xFF\n",
           "    char32_t read[128];   // what the bytes are in the code page they were written in\n};\n\n",
           "inline constexpr Completion COMPLETIONS[] = {\n"]
    for name, view, encoding in COMPLETIONS:
        high = bytes(range(0x80, 0x100))
        row = lambda chars: "{" + ", ".join("0x%04X" % ord(c) for c in chars) + "}"
        out.append("    {%s,\n     %s,\n     %s},\n" % (c_string(name), row(shown(high, view)), row(shown(high, encoding))))
    out.append("};\n\n// A text a mebibyte long whose tail holds what its lead lacks.\nstruct Late {\n"
               "    const char* reading;\n    const char* seenLead;\n    const char* lead;\n"
               "    const char* seenTail;\n    const char* tail;\n};\n\n"
               "inline constexpr std::size_t LEAD_BYTES = %d;\n\ninline constexpr Late LATE[] = {\n" % MEBIBYTE)
    for name, encoding, lead, tail in LATE:
        assert all(c not in lead for c in "ёЁ")
        out.append("    {%s,\n     %s, %s,\n     %s, %s},\n" % (
            c_string(name), c_string(garbled(lead, encoding)), c_string(lead), c_string(garbled(tail, encoding)),
            c_string(tail)))
    out.append("};\n\n}  // namespace completion_cases\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
