"""Mail files for the web tests, made with Python's email package, and the
same package reading a saved one back: an oracle independent of the engine.

  mail_files.py make   < JSON {"letter": ..., "sentence": ...}
      writes JSON of files (each a list of byte values) and what each holds.
  mail_files.py parse  < the bytes of a message or mailbox
      writes JSON: per message its defects, decoded subject, text parts
      (type and text) and attachments (name and bytes).
"""
import email
import email.policy
import io
import json
import mailbox
import os
import struct
import sys
import tempfile
import zlib
from email.message import EmailMessage

# Bytes of every value, a zero byte and high bytes among them.
ATTACHMENT = bytes(range(256)) * 3


def shown(text, encoding, view):
    # Windows-1251 leaves only 0x98 undefined; mail readers put U+FFFD there.
    return text.encode(encoding).decode(view, "replace")


def multipart(letter, sentence):
    """Encoded-word headers, a base64 text part of UTF-8 shown as Windows-1251,
    a quoted-printable HTML part of KOI8-R declared as Windows-1251, and an
    attachment."""
    m = EmailMessage()
    m["From"] = "Иван Петров <ivan@example.ru>"
    m["To"] = "Анна Сергеевна <anna@example.ru>"
    m["Subject"] = "Отчёт за июнь"
    m["Date"] = "Mon, 21 Dec 2026 09:30:00 +0300"
    m.set_content(shown(letter, "utf-8", "cp1251"), charset="utf-8", cte="base64")
    html = "<html><head><style>p {color: red}</style></head><body><p>%s</p><div>Иван</div></body></html>" % sentence
    m.make_mixed()
    part = EmailMessage()
    part.set_content(shown(html, "koi8_r", "cp1251"), subtype="html", charset="windows-1251", cte="quoted-printable")
    m.attach(part)
    m.add_attachment(ATTACHMENT, maintype="application", subtype="octet-stream", filename="отчёт.bin")
    return m.as_bytes(policy=email.policy.SMTP)


def letter_of(text, charset, subject):
    m = EmailMessage()
    m["From"] = "ivan@example.ru"
    m["To"] = "anna@example.ru"
    m["Subject"] = subject
    m["Date"] = "Mon, 21 Dec 2026 09:30:00 +0300"
    m.set_content(text, charset=charset, cte="8bit" if charset != "us-ascii" else "7bit")
    return m


def mbox(texts):
    """Three messages: UTF-8 shown as Windows-1251, KOI8-R declared as
    Windows-1251, CP866 shown as Windows-1251 sent as UTF-8."""
    first, second, third = texts
    raw_second = letter_of("x", "windows-1251", "second")
    raw_second.set_payload(second.encode("koi8_r"), charset="windows-1251")
    del raw_second["Content-Transfer-Encoding"]
    raw_second["Content-Transfer-Encoding"] = "8bit"
    messages = [letter_of(shown(first, "utf-8", "cp1251"), "utf-8", "first"), raw_second,
                letter_of(shown(third, "cp866", "cp1251"), "utf-8", "third")]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "box")
        box = mailbox.mbox(path)
        for message in messages:
            box.add(mailbox.mboxMessage(message.as_bytes(policy=email.policy.compat32)))
        box.close()
        with open(path, "rb") as f:
            return f.read()


def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(b"\0\0\0\0")) + chunk(b"IEND", b"")


def make(texts):
    letter, sentence, third = texts["letter"], texts["sentence"], texts["third"]
    files = {
        "multipart": multipart(letter, sentence),
        "mbox": mbox([letter, sentence, third]),
        "png": png(),
    }
    out = {name: list(data) for name, data in files.items()}
    out["attachment"] = list(ATTACHMENT)
    return out


def parse(data):
    if data.startswith(b"From "):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "box")
            with open(path, "wb") as f:
                f.write(data)
            messages = [email.message_from_bytes(m.as_bytes(), policy=email.policy.default)
                        for m in mailbox.mbox(path)]
    else:
        messages = [email.message_from_bytes(data, policy=email.policy.default)]
    out = []
    for message in messages:
        parts, attachments, defects = [], [], []
        for part in message.walk():
            defects += [type(d).__name__ for d in part.defects]
            if part.is_multipart():
                continue
            if part.get_filename():
                attachments.append({"name": part.get_filename(), "bytes": list(part.get_payload(decode=True))})
            else:
                parts.append({"type": part.get_content_type(), "text": part.get_content()})
        out.append({"defects": defects, "subject": str(message["Subject"]), "parts": parts,
                    "attachments": attachments})
    return out


if sys.argv[1] == "make":
    print(json.dumps(make(json.load(sys.stdin))))
else:
    print(json.dumps(parse(sys.stdin.buffer.read()), ensure_ascii=False))
