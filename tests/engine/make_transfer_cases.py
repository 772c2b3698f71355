#!/usr/bin/env python3
"""Writes transfer_cases.h: mail texts made by Python's email, quopri and
base64 modules, each with the text its repair must give exactly, and texts
whose '=' at a line's end is no soft line break.

Usage: make_transfer_cases.py OUTPUT
"""
import base64
import email.charset
import email.header
import email.mime.multipart
import email.mime.text
import quopri
import sys

SUBJECT = "Отчёт за июнь"
BODY = ("Здравствуйте, Иван! Отчёт за июнь готов, всё посчитано. Машина хорошо рулит.\n"
        "Пожалуйста, пришлите мне новый адрес сервера до пятницы.\n")
BOUNDARY = "===============1234567890=="


def subject(charset, encoding, text=SUBJECT):
    """A Subject as mail programs write it, folded with CR LF and a space."""
    cs = email.charset.Charset(charset)
    cs.header_encoding = email.charset.BASE64 if encoding == "B" else email.charset.QP
    return "Subject: " + email.header.Header(text, cs, header_name="Subject").encode(linesep="\r\n")


def subject_declared(data, declared):
    """A Subject of one B word whose bytes are not in the charset it declares."""
    return "Subject: =?%s?B?%s?=" % (declared, base64.b64encode(data).decode("ascii"))


def body(text=BODY, charset="koi8_r", line_end="\r\n"):
    """A quoted-printable body; its soft and hard line breaks end with `line_end`."""
    return quopri.encodestring(text.encode(charset)).decode("ascii").replace("\n", line_end)


def mail(head, line_end="\r\n", charset="koi8_r"):
    return head + line_end + line_end + body(charset=charset, line_end=line_end)


def plain(head, line_end="\r\n"):
    return head + line_end + line_end + BODY.replace("\n", line_end)


def soft_break_inside(line_end):
    """'рули' and 'т.' of one word on two lines, joined by a soft line break."""
    head, tail = BODY.split("рулит.", 1)
    return body(head + "рули") + "=" + line_end + body("т." + tail), BODY.replace("\n", "\r\n")


def multipart():
    """A multipart message as Python's email package writes it: the boundary
    lines end in '==' and the text part is KOI8-R quoted-printable."""
    message = email.mime.multipart.MIMEMultipart(boundary=BOUNDARY)
    message["Subject"] = "report"
    cs = email.charset.Charset("koi8-r")
    cs.body_encoding = email.charset.QP
    part = email.mime.text.MIMEText(BODY, "plain", cs)
    message.attach(part)
    message.attach(email.mime.text.MIMEText("See you on Friday.\n", "plain", "us-ascii"))
    seen = message.as_string()
    encoded = part.get_payload()
    assert encoded in seen and "==\n" in seen
    return seen, seen.replace(encoded, part.get_payload(decode=True).decode("koi8_r"))


# A Subject that reads as Russian once repaired, also without its body.
LONG_SUBJECT = "Счет за декабрь и новый договор"
# The Subject line the issue was found with, checked against Python's own word.
ISSUE_SUBJECT = "Subject: =?KOI8-R?B?79Teo9Qg2sEgycDO2A==?="
assert email.header.decode_header(ISSUE_SUBJECT[9:]) == [(SUBJECT.encode("koi8_r"), "koi8-r")]

# Name, what arrives, what the repair gives.
REPAIRED = [
    ("koi8-r B Subject above a koi8-r quoted-printable body",
     mail(ISSUE_SUBJECT), plain("Subject: " + SUBJECT)),
    ("windows-1251 B Subject above a koi8-r quoted-printable body",
     mail(subject("windows-1251", "B")), plain("Subject: " + SUBJECT)),
    ("koi8-r Q Subject above a koi8-r quoted-printable body",
     mail(subject("koi8-r", "Q")), plain("Subject: " + SUBJECT)),
    ("windows-1251 Q Subject above a koi8-r quoted-printable body",
     mail(subject("windows-1251", "Q")), plain("Subject: " + SUBJECT)),
    ("a folded utf-8 Subject above a koi8-r quoted-printable body, LF line ends",
     mail(subject("utf-8", "B", SUBJECT * 4), "\n"), plain("Subject: " + SUBJECT * 4, "\n")),
    ("a From and a Subject above a koi8-r quoted-printable body",
     mail("From: " + email.header.Header("Иван Петров", "koi8-r").encode() + " <ivan@example.com>\r\n" +
          subject("koi8-r", "B")),
     plain("From: Иван Петров <ivan@example.com>\r\nSubject: " + SUBJECT)),
    # A word whose declared charset is plainly wrong is repaired on its own.
    ("koi8-r bytes declared windows-1251 above a koi8-r quoted-printable body",
     mail(subject_declared(LONG_SUBJECT.encode("koi8_r"), "windows-1251")), plain("Subject: " + LONG_SUBJECT)),
    ("koi8-r bytes declared windows-1251 above a windows-1251 quoted-printable body",
     mail(subject_declared(LONG_SUBJECT.encode("koi8_r"), "windows-1251"), charset="cp1251"),
     plain("Subject: " + LONG_SUBJECT)),
    ("soft line breaks with CR line ends", mail(ISSUE_SUBJECT, "\r"), plain("Subject: " + SUBJECT, "\r")),
    ("soft line breaks with LF line ends", body(line_end="\n"), BODY),
    ("soft line breaks with CR LF line ends", body(), BODY.replace("\n", "\r\n")),
    ("a soft line break =CR inside a word", *soft_break_inside("\r")),
    ("a soft line break =LF inside a word", *soft_break_inside("\n")),
    ("a soft line break =CR LF inside a word", *soft_break_inside("\r\n")),
    ("a multipart message: boundary lines ending in '==' stay", *multipart()),
]

# Text whose '=' at a line's end (a MIME boundary line's) is no soft line break:
# it comes back byte for byte or is refused, and is not taken for quoted-printable.
NOT_QUOTED_PRINTABLE = [
    "--%s\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\nПривет, это обычный русский текст.\r\n--%s--\r\n"
    % (BOUNDARY, BOUNDARY),
    "--%s\nHello, plain English here.\n--%s--\n" % (BOUNDARY, BOUNDARY),
    "--%s\rВсё хорошо, письмо дошло.\r" % BOUNDARY,
]


def c_string(text):
    """A C string literal of the UTF-8 bytes: printable ASCII as it is, every
    other byte as a three-digit octal escape (which cannot run into the next)."""
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\?' else "\\%03o" % b
                         for b in text.encode("utf-8")) + '"'


def main():
    out = ["// Made by make_transfer_cases.py from Python's email, quopri and base64; do not edit.\n"
           "#pragma once\n\nnamespace transfer_cases {\n\nstruct Repaired {\n    const char* name;\n"
           "    const char* seen;\n    const char* original;\n};\n\ninline constexpr Repaired REPAIRED[] = {\n"]
    for name, seen, original in REPAIRED:
        out.append("    {%s,\n     %s,\n     %s},\n" % (c_string(name), c_string(seen), c_string(original)))
    out.append("};\n\ninline constexpr const char* NOT_QUOTED_PRINTABLE[] = {\n")
    for text in NOT_QUOTED_PRINTABLE:
        out.append("    %s,\n" % c_string(text))
    out.append("};\n\n}  // namespace transfer_cases\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
