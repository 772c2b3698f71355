"""Garbled text for the web tests, made with Python's codecs: an oracle
independent of the engine's tables.

Reads a JSON list of [text, kind] pairs on standard input and writes the list
of garbled texts (or, for kind "eml", the bytes of a mail file as a list of
numbers) as JSON on standard output.
"""
import codecs
import json
import quopri
import sys
from email import base64mime
from email import charset as email_charset
from email.header import Header


def shown_as_c1(error):
    """A byte a code page leaves undefined shows as U+0080..U+009F, as browsers show it."""
    return chr(error.object[error.start]), error.start + 1


codecs.register_error("c1", shown_as_c1)


def shown(data, view):
    # Windows-1251 leaves only 0x98 undefined; mail readers put U+FFFD there.
    return data.decode(view, "replace" if view == "cp1251" else "c1")


def quoted_printable(data):
    return quopri.encodestring(data).decode("ascii")


def encoded_words(text, charset, q):
    """RFC 2047 encoded-words of at most 75 characters, on folded lines."""
    c = email_charset.Charset(charset)
    c.header_encoding = email_charset.QP if q else email_charset.BASE64
    return Header(text, c).encode(linesep="\r\n")


def declared_wrongly(text, charset, q):
    """One B encoded-word of KOI8-R bytes that declares Windows-1251."""
    return base64mime.header_encode(text.encode("koi8-r"), charset="windows-1251")


def eml(text, words=encoded_words):
    """A KOI8-R message: encoded-word headers and a quoted-printable body."""
    subject, body = text.split("\n", 1)
    headers = [
        "From: %s <ivan@example.ru>" % words("Иван Петров", "koi8-r", False),
        "To: %s <anna@example.ru>" % words("Анна Сергеевна", "koi8-r", True),
        "Subject: %s" % words(subject, "koi8-r", False),
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=koi8-r",
        "Content-Transfer-Encoding: quoted-printable",
    ]
    message = "\r\n".join(headers) + "\r\n\r\n" + quoted_printable(body.replace("\n", "\r\n").encode("koi8-r"))
    return list(message.encode("ascii"))


def garble(text, kind):
    if kind == "eml":
        return eml(text)
    if kind == "eml-declared-windows-1251":
        return eml(text, declared_wrongly)
    if kind == "subject-above-qp-koi8-r":
        subject, body = text.split("\n", 1)
        return "Subject: %s\r\n\r\n%s" % (encoded_words(subject, "koi8-r", False), quoted_printable(body.encode("koi8-r")))
    if kind == "qp-koi8-r":
        return quoted_printable(text.encode("koi8-r"))
    if kind == "ew-koi8-r-b":
        return "Subject: " + encoded_words(text, "koi8-r", False)
    if kind == "ew-windows-1251-q":
        return "Subject: " + encoded_words(text, "windows-1251", True)
    # "ENCODING-as-VIEW", once, or twice with "-twice".
    twice = kind.endswith("-twice")
    encoding, view = kind.removesuffix("-twice").split("-as-")
    once = shown(text.encode(encoding), view)
    return shown(once.encode(encoding), view) if twice else once


print(json.dumps([garble(text, kind) for text, kind in json.load(sys.stdin)], ensure_ascii=False))
