#!/usr/bin/env python3
"""Writes plan_cases.h: letters of several parts, each part garbled with
Python's codecs in a mix-up of its own (or right as it is), with the letter
their repair must give.

Usage: make_plan_cases.py OUTPUT
"""
import base64
import sys

from make_repair_cases import c_string, shown

REPLY = ("Добрый день, Иван Петрович! Спасибо за ваше письмо и за подробный отчёт. Мы посмотрели "
         "документы и согласны с вашими предложениями по новому договору.")
QUOTE = ("Уважаемые коллеги, посылаю вам отчёт о работе за прошлый месяц. Пожалуйста, прочитайте "
         "его до пятницы и пришлите свои замечания, чтобы мы успели всё исправить.")
SECOND = ("Напоминаю, что совещание переносится на следующую неделю, потому что директор уезжает "
          "в командировку. Новое время встречи я сообщу дополнительно.")
SIGNATURE = "-- \nС уважением,\nАнна Кузнецова"


def lines(text, prefix=""):
    """The text wrapped at 60 columns, each line with the prefix."""
    out, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > 60:
            out.append(prefix + line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return "\n".join(out + [prefix + line])


KOI8_AS_CP1251 = lambda t: shown(t.encode("koi8_r"), "cp1251")  # noqa: E731
UTF8_AS_CP1251 = lambda t: shown(t.encode("utf-8"), "cp1251")  # noqa: E731
UTF8_AS_CP1252 = lambda t: shown(t.encode("utf-8"), "cp1252")  # noqa: E731
CP1251_AS_CP1252 = lambda t: shown(t.encode("cp1251"), "cp1252")  # noqa: E731
UTF8_AS_KOI8R = lambda t: shown(t.encode("utf-8"), "koi8_r")  # noqa: E731
MAC_AS_CP1251 = lambda t: shown(t.encode("mac_cyrillic"), "cp1251")  # noqa: E731
RIGHT = lambda t: t  # noqa: E731


def subject_labelled(charset):
    """A Subject line whose encoded-word holds KOI8-R bytes labelled `charset`."""
    def garble(text):
        words = text.removeprefix("Subject: ").rstrip("\n")
        return f"Subject: =?{charset}?B?{base64.b64encode(words.encode('koi8_r')).decode()}?=\n\n"
    return garble


def letter(*parts):
    """(garbled, right) of parts given as (garble, text)."""
    return "".join(g(t) for g, t in parts), "".join(t for _, t in parts)


# name, (garbled, expected), parts in the plan (0: not checked)
CASES = [
    ("a right reply above a quote in KOI8-R shown as Windows-1251",
     letter((RIGHT, lines(REPLY) + "\n\nИван Петров пишет:\n"), (KOI8_AS_CP1251, lines(QUOTE, "> ") + "\n")), 2),
    ("a reply and its quote in two mix-ups",
     letter((UTF8_AS_CP1251, lines(REPLY) + "\n\n"), (CP1251_AS_CP1252, lines(QUOTE, "> ") + "\n")), 2),
    ("a garbled body above a right signature",
     letter((UTF8_AS_CP1252, lines(QUOTE) + "\n\n"), (RIGHT, SIGNATURE + "\n")), 2),
    ("two paragraphs from two letters",
     letter((KOI8_AS_CP1251, lines(QUOTE) + "\n\n"), (UTF8_AS_KOI8R, lines(SECOND) + "\n")), 2),
    ("quote levels of their own: >> under >",
     letter((RIGHT, lines(REPLY) + "\n\n"), (UTF8_AS_CP1251, lines(SECOND, "> ") + "\n>\n"),
            (KOI8_AS_CP1251, lines(QUOTE, ">> ") + "\n")), 3),
    ("CR LF line ends",
     tuple(t.replace("\n", "\r\n") for t in letter((RIGHT, lines(REPLY) + "\n\n"),
                                                    (KOI8_AS_CP1251, lines(QUOTE, "> ") + "\n"))), 2),
    ("CR line ends",
     tuple(t.replace("\n", "\r") for t in letter((RIGHT, lines(REPLY) + "\n\n"),
                                                  (KOI8_AS_CP1251, lines(QUOTE, "> ") + "\n"))), 2),
    ("a short line takes the reading of its neighbours",
     letter((UTF8_AS_CP1251, lines(QUOTE) + "\n\nСпасибо!\n\n" + lines(SECOND) + "\n")), 1),
    ("a short paragraph of another mix-up keeps a reading of its own",
     letter((UTF8_AS_CP1251, lines(QUOTE) + "\n\n"), (KOI8_AS_CP1251, "У меня всего одна морщина, да и то я на ней сижу.\n")), 2),
    ("MacCyrillic shown as Windows-1251 under a right reply",
     letter((RIGHT, lines(REPLY) + "\n\n"), (MAC_AS_CP1251, lines(QUOTE, "> ") + "\n")), 2),
    ("a Subject whose encoded-word is mislabelled, too short to decide, above a body of that mix-up",
     letter((subject_labelled("windows-1251"), "Subject: Отчёт за июнь\n\n"), (KOI8_AS_CP1251, lines(QUOTE) + "\n")), 2),
    ("one mix-up over several paragraphs is one part",
     letter((KOI8_AS_CP1251, lines(REPLY) + "\n\n" + lines(QUOTE, "> ") + "\n\n" + lines(SECOND) + "\n")), 1),
    ("a right letter of several paragraphs is one part",
     letter((RIGHT, lines(REPLY) + "\n\n" + lines(QUOTE, "> ") + "\n\n" + SIGNATURE + "\n")), 1),
]


def main():
    out = ["// Made by make_plan_cases.py from Python's codecs; do not edit.\n#pragma once\n\n",
           "namespace plan_cases {\n\nstruct Letter {\n    const char* name;\n    const char* seen;\n"
           "    const char* original;\n    unsigned parts;\n};\n\ninline constexpr Letter LETTERS[] = {\n"]
    for name, (seen, original), parts in CASES:
        out.append("    {%s,\n     %s,\n     %s, %d},\n" % (c_string(name), c_string(seen), c_string(original), parts))
    out.append("};\n\n}  // namespace plan_cases\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
