#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: real garbled letters made with
Python's codecs (not with the project's tables), escapes, refusals and frames.
Files named regress-* are kept by hand and left alone. Run from anywhere:
    tests/fuzz/make_seeds.py
"""
import pathlib
import quopri

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

LETTER = (
    "Здравствуйте, Иван Петрович!\r\n\r\n"
    "Спасибо за ваше письмо. Мы получили все документы и передали их в бухгалтерию. "
    "Договор будет подписан на следующей неделе, когда вернется директор. "
    "Если у вас появятся вопросы, пишите или звоните в любое время.\r\n\r\n"
    "С уважением,\r\nМария Сергеевна\r\n"
)
HELP_LINE = "Если вы можете прочесть, что здесь написано, то у вас все получилось правильно."
LONG = (
    "Ещё раз напоминаем, что собрание жильцов состоится в субботу в десять часов утра "
    "в помещении библиотеки. На повестке дня ремонт крыши, уборка двора и выборы нового "
    "председателя. Просим всех прийти вовремя и взять с собой квитанции об оплате. "
) * 4


def garble(text, written_in, read_as="cp1251"):
    """Text stored in one code page and shown as if it were another."""
    return text.encode(written_in).decode(read_as, errors="replace").encode("cp1251", errors="replace")


def cp1251(text):
    return text.encode("cp1251")


def quoted_printable(data, line_end=b"\r\n"):
    return quopri.encodestring(data).replace(b"\n", line_end)


BOUNDARY = b"--===============1234567890=="


def framed(lines):
    """A CP866 table frame around lines of text, as old mail programs drew it."""
    width = max(len(line) for line in lines) + 2
    rows = ["┌" + "─" * width + "┐"] + ["│ " + line.ljust(width - 2) + " │" for line in lines]
    rows.append("└" + "─" * width + "┘")
    return garble("\r\n".join(rows) + "\r\n", "cp866")


def limit_text():
    """Exactly 32767 bytes, the most a text may hold, ending in an escape."""
    body = garble(LONG, "koi8_r")
    text = (body * (32767 // len(body) + 1))[: 32767 - 3] + b"=E0"
    assert len(text) == 32767
    return text


DECODE = {
    "empty.txt": b"",
    "koi8r-letter.txt": garble(LETTER, "koi8_r"),
    "koi8r-long.txt": garble(LONG, "koi8_r"),
    "cp866-help-line.txt": garble(HELP_LINE, "cp866"),
    "cp866-frame.txt": framed(["Отчёт за март", "Продажи выросли на пять процентов", "Расходы без изменений"]),
    "iso88595-letter.txt": garble(LETTER, "iso8859_5"),
    "mac-letter.txt": garble(LETTER, "mac_cyrillic"),
    "cp1251-correct.txt": cp1251(LETTER),
    "cp1251-read-as-koi8r.txt": cp1251(LETTER).decode("koi8_r").encode("cp1251", errors="replace"),
    "koi8r-twice.txt": garble(garble(LETTER, "koi8_r").decode("cp1251"), "koi8_r"),
    "qp-koi8r.txt": quoted_printable(LETTER.encode("koi8_r")),
    "qp-cp866-lower-case.txt": quoted_printable(HELP_LINE.encode("cp866")).lower(),
    "qp-long-koi8r.txt": quoted_printable(LONG.encode("koi8_r")),
    "escapes-kept.txt": b"a=3Db=20c=7Fd=G0e soft=\r\nbreak ==E0 =eA=Ea tail=E",
    "escapes-at-start.txt": b"=F0=D2=C9=D7=C5=D4 =D7=D3=C5=CD",
    "english-only.txt": b"Dear colleagues, the meeting is moved to Friday at noon.\r\n",
    "english-two-letters.txt": b"The word " + cp1251("да") + b" means yes in that language.",
    "nonsense-four.txt": cp1251("щфх жщц фхщ цжф"),
    "nonsense-three.txt": cp1251("щфх жщц фхщ"),
    "nonsense-capitals.txt": cp1251("ЩФХЖ ЦФХЩ ЦЖФЩ ЖЦЩФ ХЦЖФ"),
    "em-dashes.txt": b"\x97" * 10,
    "hello-all.txt": cp1251("Привет всем"),
    "mac-sentence.txt": garble("Здравствуйте, Иван Петрович! Спасибо за ваше письмо.", "mac_cyrillic"),
    "interior-zero.txt": garble(HELP_LINE, "cp866") + b"\x00" + garble(LETTER, "koi8_r"),
    "english-then-koi8r.txt": b"Forwarded message follows.\r\n\r\n" + garble(LONG, "koi8_r"),
    "limit-32767.txt": limit_text(),
}


def sample_of(text):
    """From the first high-bit byte on, up to its 128th high-bit byte."""
    start = next((i for i, b in enumerate(text) if b >= 0x80), len(text))
    high = 0
    end = start
    while end < len(text) and high < 128:
        high += text[end] >= 0x80
        end += 1
    return text[start:end] + b"\x00" if end == len(text) else text[start:end]


DETECT_FROM_DECODE = [
    "koi8r-letter.txt", "koi8r-long.txt", "cp866-help-line.txt", "cp866-frame.txt", "iso88595-letter.txt",
    "mac-letter.txt", "cp1251-correct.txt", "cp1251-read-as-koi8r.txt", "koi8r-twice.txt", "nonsense-four.txt",
    "nonsense-three.txt", "nonsense-capitals.txt", "em-dashes.txt", "hello-all.txt", "mac-sentence.txt",
]


ABOUT = (
    "Декодер почты в неверной кодировке.^^Программа восстанавливает текст письма, русские буквы "
    "которого пришли в неверной кодировке.^^© the cyrdecode developers"
)

# Zero bytes part the texts; the target cuts them into pieces itself.
UNSCRAMBLE = {
    "empty.txt": b"",
    "seven-texts.txt": b"\0".join([b"Software\\cyrdecode\\CyrDecoder", b"Settings", b"", b"", b"",
                                    cp1251("О программе"), cp1251(ABOUT)]),
    "line-breaks.txt": b"a^b\0one two\0one^two\0a~b\0x\r\ny\nz",
    "runs-on.txt": b"ends in a break^\0ends in a tilde~\0ends in a line feed\n",
    "end-mark-like.txt": b"ZZZZ and more\0ZZZ",
    "long-piece.txt": cp1251(LONG).replace(b". ", b".^"),
}


def utf8(text):
    return text.encode("utf-8")


UTF8 = {
    "empty.txt": b"",
    "letter.txt": utf8(LETTER),
    "koi8r-shown-as-cp1251.txt": garble(LETTER, "koi8_r").decode("cp1251").encode("utf-8"),
    "foreign-characters.txt": utf8("Проверка ✓ 中文 😀 — «кавычки» №5 €"),
    "foreign-breaks-escape.txt": utf8("=E✓0 =E0=e0=Ea ==E0 =\r\n"),
    "byte-0x98-and-bom.txt": "\ufeffтекст \u0098 текст".encode("utf-8"),
    "nul-bytes.txt": utf8("до\0после\0"),
    "lone-continuation.txt": utf8("текст") + b"\x80" + utf8("текст"),
    "overlong-two.txt": utf8("текст") + b"\xc0\xaf" + utf8("текст"),
    "overlong-three.txt": utf8("текст") + b"\xe0\x80\xaf",
    "overlong-four.txt": b"\xf0\x80\x80\xaf" + utf8("текст"),
    "surrogate.txt": utf8("текст") + b"\xed\xa0\x80" + utf8("текст"),
    "above-10ffff.txt": utf8("текст") + b"\xf4\x90\x80\x80",
    "cut-off-at-end.txt": utf8("текст") + b"\xd0",
    "cut-off-inside.txt": utf8("те") + b"\xe2\x9c" + utf8("кст"),
    "bad-leads.txt": b"ok \xf5\x80\x80\x80 \xfe\xff",
}


def sparse_letters():
    """Russian words far apart: fewer than 128 high-bit bytes in the first 4096."""
    words = garble("письмо получено спасибо", "koi8_r").split(b" ")
    return b"".join(b"x" * 300 + b" " + word + b" " for word in words * 5)


STREAM_FROM_DECODE = [
    "empty.txt", "koi8r-letter.txt", "koi8r-long.txt", "qp-koi8r.txt", "escapes-kept.txt", "english-only.txt",
    "nonsense-four.txt", "nonsense-three.txt", "mac-letter.txt", "interior-zero.txt", "english-then-koi8r.txt",
]
STREAM = {
    "plain-prefix-then-koi8r.txt": b"plain line\r\n" * 500 + garble(LETTER, "koi8_r"),
    "sparse-letters.txt": sparse_letters(),
    "utf8-letter.txt": utf8(LETTER),
    "utf8-foreign-characters.txt": UTF8["foreign-characters.txt"],
    "utf8-koi8r-shown-as-cp1251.txt": UTF8["koi8r-shown-as-cp1251.txt"],
}


def encoded_words(text, charset, q=False):
    """A folded Subject line of encoded-words, as Python's mail modules write it."""
    import email.charset
    import email.header
    cs = email.charset.Charset(charset)
    cs.header_encoding = email.charset.QP if q else email.charset.BASE64
    return ("Subject: " + email.header.Header(text, cs, header_name="Subject").encode(linesep="\r\n")).encode("ascii")


def shown(text, written_in, view):
    """UTF-8 text of what a view shows for Russian written in some encoding."""
    return text.encode(written_in).decode(view, errors="replace").encode("utf-8")


# The mail transfer stage: encoded-words and quoted-printable, whole and broken.
TRANSFER = {
    "empty.txt": b"",
    "subject-koi8r-b.txt": encoded_words(HELP_LINE, "koi8-r"),
    "subject-cp1251-q.txt": encoded_words(HELP_LINE, "windows-1251", q=True),
    "subject-utf8-b.txt": encoded_words(LETTER[:120], "utf-8"),
    "subject-mixed-charsets.txt": encoded_words("Привет", "koi8-r") + b" " +
    encoded_words("всем", "windows-1251", q=True)[len(b"Subject: "):],
    "subject-broken.txt": b"Subject: =?koi8-r?B?8NLJ?= =?koi8-r?Q?=F0=D2_?= =?unknown?B?AAA?= =?koi8-r?X?a?= =?koi8-r?B?",
    "qp-soft-breaks.txt": quoted_printable(LONG.encode("koi8_r")),
    "qp-blanks-before-break.txt": b"=F0=D2=C9 \t=\r\n=D7=C5=D4 =3D=20 =\n=CD=C9=D2= \r\n",
    "qp-utf8-letters.txt": quoted_printable(HELP_LINE.encode("utf-8")),
    "qp-cr-line-ends.txt": quoted_printable(LONG.encode("koi8_r"), b"\r"),
    "qp-between-boundaries.txt": BOUNDARY + b"\n" + quoted_printable(LONG.encode("koi8_r"), b"\n") + b"\n" +
    BOUNDARY + b"--\n",
}

VIEWS = {
    "every-byte.txt": bytes(range(256)),
    "cyrillic-code-points.txt": b"".join(bytes([0, cp >> 8, cp & 0xFF]) for cp in range(0x400, 0x460)),
    "typography-code-points.txt": b"".join(bytes([0, cp >> 8, cp & 0xFF]) for cp in
                                            (0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x2116,
                                             0xFFFD, 0x00A0, 0xF8FF, 0x2500, 0x2566, 0x0098)),
}

# The one decision: what people paste today, and text it must leave alone.
REPAIR = {
    "empty.txt": b"",
    "utf8-letter.txt": utf8(LETTER),
    "utf8-as-cp1251.txt": shown(LETTER, "utf-8", "cp1251"),
    "utf8-as-cp1251-twice.txt": shown(shown(LETTER, "utf-8", "cp1251").decode("utf-8"), "utf-8", "cp1251"),
    "utf8-as-cp1252.txt": shown(LETTER, "utf-8", "cp1252"),
    "utf8-as-latin1.txt": shown(LETTER, "utf-8", "latin_1"),
    "utf8-as-koi8r.txt": shown(LETTER, "utf-8", "koi8_r"),
    "utf8-as-cp866.txt": shown(LETTER, "utf-8", "cp866"),
    "cp1251-as-cp1252.txt": shown(LETTER, "cp1251", "cp1252"),
    "koi8r-as-latin1.txt": shown(LETTER, "koi8_r", "latin_1"),
    "cp866-as-cp437.txt": shown(LETTER, "cp866", "cp437"),
    "mac-as-macroman.txt": shown(LETTER, "mac_cyrillic", "mac_roman"),
    "iso88595-as-latin1.txt": shown(LETTER, "iso8859_5", "latin_1"),
    "koi8r-as-cp1251.txt": shown(LETTER, "koi8_r", "cp1251"),
    "subject-koi8r.txt": TRANSFER["subject-koi8r-b.txt"],
    "qp-koi8r.txt": quoted_printable(LETTER.encode("koi8_r")),
    "subject-above-qp-body.txt": encoded_words("Отчёт за июнь", "koi8-r") + b"\r\n\r\n" +
    quoted_printable(LETTER.encode("koi8_r")),
    "boundary-lines.txt": BOUNDARY + b"\r\n" + utf8(LETTER) + BOUNDARY + b"--\r\n",
    "english-typography.txt": utf8("“Hello,” she said. ‘Yes’ — he replied. He said «hi» © 2024"),
    "french-no-break-spaces.txt": utf8("Les opérateurs sont «\u00a0-eq\u00a0», «\u00a0-ne\u00a0» ; voilà\u00a0!"),
    "german.txt": utf8("Größenänderung der Ebene über das Menü „Bild“ – schön."),
    "invalid-utf8.txt": utf8("текст") + b"\xe0" + shown(HELP_LINE, "utf-8", "cp1251"),
    "cp1251-bytes.txt": cp1251(LETTER),
    "punctuation-as-cp1251.txt": utf8("Ukrsotsbank") + shown("’s “B-“ Rating — ok…", "utf-8", "cp1251"),
    "punctuation-as-cp1252.txt": utf8("It") + shown("’s “fine” — © 2024", "utf-8", "cp1252"),
    "serbian-and-ukrainian.txt": utf8("ПоздравЂаво ВІКІ"),
    "cp866-file-name-as-cp437.txt": shown("ваз .txt", "cp866", "cp437"),
    "utf8-as-cp1252-twice.txt": shown(shown(LETTER, "utf-8", "cp1252").decode("utf-8"), "utf-8", "cp1252"),
    "utf8-as-cp1252-then-cp1251.txt": shown(shown(LETTER, "utf-8", "cp1252").decode("utf-8"), "utf-8", "cp1251"),
    "utf8-as-cp437.txt": shown(LETTER, "utf-8", "cp437"),
    "utf8-as-maccyrillic.txt": shown(LETTER, "utf-8", "mac_cyrillic"),
    "utf8-as-cp1252-lost-bytes.txt": shown(LETTER, "utf-8", "cp1252"),
    "utf8-as-cp1252-lost-marks.txt": shown(LETTER, "utf-8", "cp1252").decode("utf-8").encode("cp1252", errors="replace")
    .decode("cp1252").encode("utf-8"),
    "utf8-as-cp1252-dropped.txt": LETTER.encode("utf-8").decode("cp1252", errors="ignore").encode("utf-8"),
    "utf8-as-latin1-dropped.txt": "".join(c for c in LETTER.encode("utf-8").decode("latin_1")
                                          if not "\x80" <= c < "\xa0").encode("utf-8"),
}


def quoted(text):
    return "\r\n".join("> " + line for line in text.split("\r\n"))


MESSAGE = (
    b"From: Anna <anna@example.org>\r\nDate: Mon, 21 Dec 2026 10:00:00 +0300\r\n"
    b"Subject: =?windows-1251?B?" + __import__("base64").b64encode("Отчёт за июнь".encode("koi8_r")) + b"?=\r\n"
    b"MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"===============0123456789==\"\r\n\r\n"
    b"--===============0123456789==\r\nContent-Type: text/plain; charset=windows-1251\r\n"
    b"Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quoted_printable(LETTER.encode("koi8_r")) +
    b"\r\n--===============0123456789==\r\nContent-Type: application/octet-stream\r\n"
    b"Content-Transfer-Encoding: base64\r\n\r\nAAECAwQF\r\n--===============0123456789==--\r\n")

# Letters of several parts, each in a mix-up of its own, a message and a mailbox.
PLAN = {
    "reply-above-quote.txt": utf8(LETTER + "\r\n") + shown(quoted(LETTER), "koi8_r", "cp1251"),
    "two-mixups.txt": shown(LETTER, "utf-8", "cp1251") + b"\r\n" + shown(quoted(LETTER), "cp1251", "cp1252"),
    "body-and-signature.txt": shown(LETTER, "utf-8", "cp1252") + utf8("\r\n-- \r\nМария\r\n"),
    "message.eml": MESSAGE,
    "mailbox.mbox": b"From anna@example.org Mon Dec 21 10:00:00 2026\n" + MESSAGE.replace(b"\r\n", b"\n") +
                    b"\nFrom anna@example.org Mon Dec 21 10:00:00 2026\n>From the archive\n",
}


def write(target, files):
    directory = CORPUS / target
    directory.mkdir(parents=True, exist_ok=True)
    for old in directory.iterdir():
        if not old.name.startswith("regress-"):
            old.unlink()
    for name, data in files.items():
        (directory / name).write_bytes(data)


def main():
    write("decode", DECODE)
    write("detect", {name: sample_of(DECODE[name]) for name in DETECT_FROM_DECODE})
    write("unscramble", UNSCRAMBLE)
    write("utf8", UTF8)
    write("stream", {**{name: DECODE[name] for name in STREAM_FROM_DECODE}, **STREAM})
    write("transfer", TRANSFER)
    write("views", VIEWS)
    write("repair", REPAIR)
    write("plan", PLAN)


if __name__ == "__main__":
    main()
