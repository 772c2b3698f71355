#!/usr/bin/env python3
"""Texts as a user pastes them (a letter of several parts, a Subject above a
quoted-printable body, one mix-up, a right text), garbled with Python's
codecs, for the tests that the Windows program and the web page repair a
pasted text as the command line repairs the same text.

Usage: make_parity_cases.py OUTPUT   writes parity_cases.h (CR LF line ends, as the Windows edit box holds them)
       make_parity_cases.py --json   prints [[name, text], ...]
"""
import json
import base64
import os
import quopri
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine"))
from make_plan_cases import CASES, KOI8_AS_CP1251, QUOTE, REPLY, lines  # noqa: E402
from make_repair_cases import c_string  # noqa: E402


def subject_above_body():
    """A message source as a mail program shows it: an encoded-word Subject in
    KOI8-R above a quoted-printable body in Windows-1251, shown as Windows-1251."""
    subject = "=?koi8-r?B?" + base64.b64encode("Отчёт за июнь".encode("koi8_r")).decode() + "?="
    body = quopri.encodestring(lines(QUOTE).encode("cp1251")).decode("ascii")
    return f"Subject: {subject}\nContent-Transfer-Encoding: quoted-printable\n\n{body}\n"


def pasted():
    texts = [(name, seen) for name, (seen, _), _ in CASES]
    texts.append(("a Subject in an encoded-word above a quoted-printable body", subject_above_body()))
    texts.append(("one letter in KOI8-R shown as Windows-1251", KOI8_AS_CP1251(lines(REPLY) + "\n")))
    return texts


def main():
    if sys.argv[1] == "--json":
        json.dump(pasted(), sys.stdout, ensure_ascii=False)
        return
    out = ["// Made by make_parity_cases.py from Python's codecs; do not edit.\n#pragma once\n\n",
           "namespace parity_cases {\n\nstruct Pasted {\n    const char* name;\n    const char* text;  // UTF-8, CRLF\n};\n\n",
           "inline constexpr Pasted PASTED[] = {\n"]
    for name, text in pasted():
        crlf = text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n")
        out.append("    {%s,\n     %s},\n" % (c_string(name), c_string(crlf)))
    out.append("};\n\n}  // namespace parity_cases\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
