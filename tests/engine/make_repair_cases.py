#!/usr/bin/env python3
"""Writes repair_cases.h: Russian texts garbled with Python's codecs the way
mail and the web garble them today, each with the reading that repairs it,
and texts that must come back unchanged or be refused.

Usage: make_repair_cases.py OUTPUT
"""
import base64
import sys

LETTERS = [
    "Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.",
    "Привет, уважаемый друг! Посылаю вам письмо с документами.",
    "Всё остаётся по-прежнему: встреча в пятницу, в семь часов вечера.",
]


def shown(data, codec):
    """Bytes shown through an 8-bit code page; a byte it leaves undefined
    shows as the C1 control of its number, as browsers show it."""
    out = []
    for b in data:
        try:
            out.append(bytes([b]).decode(codec))
        except UnicodeDecodeError:
            out.append(chr(b))
    return "".join(out)


# Name of the repairing reading, and how the text the user sees comes about.
KINDS = [
    ("utf8-as-cp1251", lambda t: shown(t.encode("utf-8"), "cp1251")),
    ("utf8-as-cp1251", lambda t: shown(t.encode("utf-8"), "cp1251").replace("\x98", "\ufffd")),
    ("utf8-as-cp1251", lambda t: shown(t.encode("utf-8"), "cp1251").replace("\x98", "?")),
    ("utf8-as-cp1251-twice", lambda t: shown(shown(t.encode("utf-8"), "cp1251").encode("utf-8"), "cp1251")),
    ("utf8-as-cp1252", lambda t: shown(t.encode("utf-8"), "cp1252")),
    ("utf8-as-latin1", lambda t: shown(t.encode("utf-8"), "latin_1")),
    ("utf8-as-koi8r", lambda t: shown(t.encode("utf-8"), "koi8_r")),
    ("utf8-as-cp866", lambda t: shown(t.encode("utf-8"), "cp866")),
    ("cp1251-as-cp1252", lambda t: shown(t.encode("cp1251"), "cp1252")),
    ("koi8r-as-cp1252", lambda t: shown(t.encode("koi8_r"), "cp1252")),
    ("cp866-as-cp437", lambda t: shown(t.encode("cp866"), "cp437")),
    ("maccyrillic-as-macroman", lambda t: shown(t.encode("mac_cyrillic"), "mac_roman")),
    ("iso8859-5-as-latin1", lambda t: shown(t.encode("iso8859_5"), "latin_1")),
    # Schemes 3, 7 and 1 give way to the readings that complete them, with ё
    # or without.
    ("koi8r-as-cp1251", lambda t: shown(t.encode("koi8_r"), "cp1251")),
    ("cp866-as-cp1251", lambda t: shown(t.encode("cp866"), "cp1251")),
    ("cp1251-as-koi8r", lambda t: shown(t.encode("cp1251"), "koi8_r")),
]
# MacCyrillic shown as Windows-1251 keeps its small letters but ё, which scheme
# 14's table leaves without a letter; its capitals tell it from correct text.
MAC_LETTER = "Здравствуйте, Иван! Я Получил Ваше Письмо. Пожалуйста, Пришлите Мне Ещё Новый Адрес Сервера."
KINDS.append(("maccyrillic-as-cp1251", lambda t: shown(MAC_LETTER.encode("mac_cyrillic"), "cp1251")))


# Short texts, a file name or a name, that only one reading reads; what is
# plainly Latin (the Z of a name typed so) stays.
SHORT = [
    ("cp866-as-cp437", "ваз .txt", "cp866", "cp437"),
    ("cp866-as-cp437", "Договор.pdf", "cp866", "cp437"),
    ("cp866-as-cp437", "Отчёт.doc", "cp866", "cp437"),
    ("cp1251-as-cp1252", "Zемфира", "cp1251", "cp1252"),
    ("cp1251-as-cp1252", "Марина", "cp1251", "cp1252"),
]

# Punctuation that UTF-8 shown through a code page makes into a sequence no
# correct text holds. After Windows-1251's В (a Russian word) only a few signs
# are certain; after Windows-1252's Â every sign of Latin-1 is.
GENERAL_PUNCTUATION = set(map(chr, [*range(0x2010, 0x2028), *range(0x2030, 0x203B), 0x20AC, 0x2116, 0x2122]))
PUNCTUATION_SHOWN = {
    "cp1251": GENERAL_PUNCTUATION | set("©®°±"),
    "cp1252": GENERAL_PUNCTUATION | set(map(chr, range(0xA0, 0xC0))),
    "latin_1": GENERAL_PUNCTUATION | set(map(chr, range(0xA0, 0xC0))),
}
PUNCTUATED = [
    ("cp1251", "Ukrsotsbank’s “B-“ Rating"),
    ("cp1251", "It’s a “test” — really… • done – ok"),
    ("cp1251", "Привет — мир, №5, «ёлка» и © 2024…"),
    ("cp1252", "It’s a “test” — really…"),
    ("cp1252", "© 2024 Acme™ ‘quoted’ — 10 €, 5 %\u00a0off"),
    ("cp1252", "Привет — мир!"),
    ("latin_1", "Don’t — “stop”"),
]
READING_OF_VIEW = {"cp1251": "utf8-punctuation-as-cp1251", "cp1252": "utf8-punctuation-as-cp1252",
                   "latin_1": "utf8-punctuation-as-latin1"}


def punctuation_shown(text, codec):
    return "".join(shown(c.encode("utf-8"), codec) if c in PUNCTUATION_SHOWN[codec] else c for c in text)


def encoded_word(text, charset, b):
    data = text.encode(charset)
    if b:
        return "=?%s?B?%s?=" % (charset, base64.b64encode(data).decode())
    q = "".join("_" if c == 0x20 else "=%02X" % c if c > 0x7E or c in b"=?_" else chr(c) for c in data)
    return "=?%s?Q?%s?=" % (charset, q)


def quoted_printable(data, width=40):
    """A quoted-printable body with soft line breaks every `width` characters."""
    escaped = "".join("=%02X" % c if c > 0x7E or c == 0x3D else chr(c) for c in data)
    lines, line = [], ""
    for piece in escaped.replace("=", "\0=").split("\0"):
        if len(line) + len(piece) > width:
            lines.append(line + "=")
            line = ""
        line += piece
    return "\r\n".join(lines + [line])


SUBJECT = "Счет за декабрь и новый договор"
# Texts that come through mail transfer encodings: the text sent, what arrives.
TRANSFERS = [
    ("encoded-word koi8-r B", SUBJECT, "Subject: " + encoded_word(SUBJECT, "koi8-r", True)),
    ("encoded-word windows-1251 Q", SUBJECT, "Subject: " + encoded_word(SUBJECT, "windows-1251", False)),
    ("encoded-word upper-case alias", SUBJECT, "Subject: " + encoded_word(SUBJECT, "cp1251", True).replace("cp1251", "CP1251")),
    ("adjacent encoded-words joined", SUBJECT,
     "Subject: " + encoded_word(SUBJECT[:10], "utf-8", True) + "\r\n " + encoded_word(SUBJECT[10:], "utf-8", True)),
    ("encoded-word with wrong charset", SUBJECT,
     "Subject: " + encoded_word(SUBJECT, "koi8-r", True).replace("koi8-r", "windows-1251")),
    ("quoted-printable koi8-r body", LETTERS[0], quoted_printable(LETTERS[0].encode("koi8_r"))),
    ("quoted-printable koi8-r body with ё", LETTERS[2], quoted_printable(LETTERS[2].encode("koi8_r"))),
    ("a long run of encoded-words", "Привет всем " * 100,
     "Subject: " + " ".join(encoded_word(("Привет всем " * 100)[i:i + 30], "koi8-r", True) for i in range(0, 1200, 30))),
    ("quoted-printable utf-8 body", LETTERS[1], quoted_printable(LETTERS[1].encode("utf-8"))),
]

# Texts already right: they come back unchanged or are refused.
CORRECT = [
    "Мы ищем",
    "Я слово",
    "Привет, уважаемый друг! Посылаю вам письмо с документами.",
    "“Hello,” she said. ‘Yes’ — he replied.",
    "He said «hi»",
    "© 2024",
    "«\u00a0testing», c’est très bien — à bientôt, Hélène!",
    "Schöne Grüße aus München, die Straße ist überfüllt.",
    "Meeting at 10:00 — see the attached file «report.pdf» for details.",
    "Привет, John! The server is ready — сервер готов.",
    "Ребята, всё готово 👍 — отправляю отчёт.",
    # Letters of Serbian and Ukrainian that look like a sequence of punctuation.
    "ПоздравЂаво",
    "ВІКІ",
    "В «Правде» В. Иванов",
    # Short Western words that a reading through a Western view would make Cyrillic.
    "café",
    "Größe",
    "Noël à Paris",
    "Ça été",
    "Ñandú",
]

# Texts with no sign of garbling: kept as they are, as UTF-8 and, where that
# code page holds them, as Windows-1251 bytes.
KEPT = [
    "Привет, уважаемый друг! Посылаю вам письмо с документами.",
    "Ребята, всё готово 🙂",
    "Мы ищем",
    "Доброго ранку! Як справи?",
    "Just plain English, nothing else.",
    "He said “hello” — and left. It’s fine…",
    "Schöne Grüße aus München",
    "Voilà, un élève très doué à l’école.",
    "Indicateur d’«\u00a0état",
    "innerhalb von „…“ oder",
    "x = 1; y == 2",
    "",
]

# What stands beside a garbled text and passes through: no view shows the
# first two; the third is a Latin word's accent, beside a text shown through a
# view that lacks it (a view that shows it may have made it of a letter).
LATIN_WORD = " (José)"
BESIDE = [" 🙂", " 你好", LATIN_WORD]
VIEW_CODECS = {"cp1251": "cp1251", "cp1252": "cp1252", "latin1": "latin_1", "koi8r": "koi8_r", "cp866": "cp866",
               "cp437": "cp437", "macroman": "mac_roman"}


def view_shows(reading, text):
    view = reading.split("-as-")[1].replace("-twice", "") if "-as-" in reading else "cp1251"
    try:
        text.encode(VIEW_CODECS[view])
        return True
    except UnicodeEncodeError:
        return False

# Russian whose letters lost their 8th bit on the way: refused, and told so.
STRIPPED = [LETTERS[0].encode(codec).translate(bytes(range(128)) * 2).decode("ascii")
            for codec in ("koi8_r", "cp1251", "cp866")]


def c_string(text):
    """A C string literal of the UTF-8 bytes: printable ASCII as it is, every
    other byte as a three-digit octal escape (which cannot run into the next)."""
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\' else "\\%03o" % b
                         for b in text.encode("utf-8")) + '"'


def main():
    out = ["// Made by make_repair_cases.py from Python's codecs; do not edit.\n#pragma once\n\n",
           "namespace repair_cases {\n\nstruct Garbled {\n    const char* reading;\n    const char* seen;\n"
           "    const char* original;\n};\n\ninline constexpr Garbled GARBLED[] = {\n"]
    for name, garble in KINDS:
        for letter in LETTERS:
            if name == "maccyrillic-as-cp1251":
                if letter is not LETTERS[0]:
                    continue
                letter = MAC_LETTER
            out.append("    {%s, %s, %s},\n" % (c_string(name), c_string(garble(letter)), c_string(letter)))
    for name, text, encoding, view in SHORT:
        out.append("    {%s, %s, %s},\n" % (c_string(name), c_string(text.encode(encoding).decode(view)), c_string(text)))
    for codec, text in PUNCTUATED:
        out.append("    {%s, %s, %s},\n" % (c_string(READING_OF_VIEW[codec]), c_string(punctuation_shown(text, codec)),
                                          c_string(text)))
    # Russian shown whole as Windows-1251 is repaired whole, its punctuation with it.
    whole = "Привет — мир, это письмо с документами…"
    out.append("    {%s, %s, %s},\n" % (c_string("utf8-as-cp1251"), c_string(shown(whole.encode("utf-8"), "cp1251")),
                                      c_string(whole)))
    out.append("};\n\nstruct Transferred {\n    const char* name;\n    const char* seen;\n    const char* original;\n};\n\n"
               "inline constexpr Transferred TRANSFERRED[] = {\n")
    for name, original, seen in TRANSFERS:
        out.append("    {%s, %s, %s},\n" % (c_string(name), c_string(seen), c_string(original)))
    out.append("};\n\ninline constexpr const char* CORRECT[] = {\n")
    for text in CORRECT:
        out.append("    %s,\n" % c_string(text))
    out.append("};\n\nstruct Kept {\n    const char* utf8;\n    const char* cp1251;  // nullptr where that code page lacks a character\n};\n\n"
               "inline constexpr Kept KEPT[] = {\n")
    for text in KEPT:
        try:
            cp1251 = "".join("\\%03o" % b if b >= 0x80 or chr(b) in '"\\' else chr(b) for b in text.encode("cp1251"))
            cp1251 = '"%s"' % cp1251
        except UnicodeEncodeError:
            cp1251 = "nullptr"
        out.append("    {%s, %s},\n" % (c_string(text), cp1251))
    out.append("};\n\ninline constexpr Garbled BESIDE[] = {\n")
    for name, garble in KINDS:
        letter = MAC_LETTER if name == "maccyrillic-as-cp1251" else LETTERS[0]
        for extra in BESIDE:
            if extra == LATIN_WORD and view_shows(name, LATIN_WORD):
                continue
            out.append("    {%s, %s, %s},\n" % (c_string(name), c_string(garble(letter) + extra), c_string(letter + extra)))
    out.append("};\n\ninline constexpr const char* STRIPPED[] = {\n")
    for text in STRIPPED:
        out.append("    %s,\n" % c_string(text))
    out.append("};\n\n}  // namespace repair_cases\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
