#!/usr/bin/env python3
"""Mail messages and mailboxes through cyrdecode: each made with Python's
email package, some parts mislabelled or garbled; the message written back
must parse with the email package without defects, with as many parts, every
text part and header field as intended and every attachment byte for byte.

Usage: message_test.py PATH-TO-CYRDECODE
"""
import email
import email.policy
import subprocess
import sys
import time
from email.header import Header
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

BINARY = sys.argv[1]

BODY = ("Добрый день, Иван Петрович!\n\nСпасибо за ваше письмо и за подробный отчёт. Мы посмотрели документы "
        "и согласны с вашими предложениями по новому договору.\n\nС уважением,\nАнна\n")
OTHER = ("Напоминаю, что совещание переносится на следующую неделю, потому что директор уезжает в "
         "командировку. Новое время встречи я сообщу дополнительно.\n")
SUBJECT = "Отчёт за июнь и новый договор"
ATTACHMENT = bytes(range(256)) * 4


def head(message, subject=SUBJECT):
    message["From"] = "Anna <anna@example.org>"
    message["To"] = "ivan@example.org"
    message["Date"] = "Mon, 21 Dec 2026 10:00:00 +0300"
    message["Message-ID"] = "<1@example.org>"
    if subject is not None:
        message["Subject"] = subject
    return message


def text_part(text, charset, encoding, subtype="plain", declared=None, as_bytes=None):
    """A text part whose bytes are `text` in `charset` (or `as_bytes`), labelled `declared`."""
    part = MIMEText("", subtype, declared or charset)
    data = as_bytes if as_bytes is not None else text.encode(charset)
    del part["Content-Transfer-Encoding"]
    if encoding == "base64":
        import base64
        part.set_payload(base64.encodebytes(data).decode("ascii"))
    elif encoding == "quoted-printable":
        import quopri
        part.set_payload(quopri.encodestring(data).decode("ascii"))
    else:
        part.set_payload(data.decode("ascii", "surrogateescape"))
    part["Content-Transfer-Encoding"] = encoding
    return part


def attachment():
    part = MIMEApplication(ATTACHMENT, "octet-stream")
    part.add_header("Content-Disposition", "attachment", filename="data.bin")
    return part


def alternative(plain, html):
    m = MIMEMultipart("alternative")
    m.attach(plain)
    m.attach(html)
    return m


def subject_word(data, label):
    import base64
    return f"=?{label}?B?{base64.b64encode(data).decode()}?="


def message(*parts, subject=SUBJECT, kind="mixed"):
    if len(parts) == 1 and not isinstance(parts[0], MIMEMultipart):
        m = parts[0]
    else:
        m = MIMEMultipart(kind)
        for p in parts:
            m.attach(p)
    head(m, None)
    m["Subject"] = subject if subject.isascii() else Header(subject, "utf-8")
    return m.as_bytes(policy=email.policy.compat32.clone(linesep="\r\n"))


def html(text):
    return "<html><body><p>" + text.replace("\n", "<br>\n") + "</p></body></html>\n"


# name, message bytes, intended: the texts of its text parts in order and its Subject
CASES = [
    ("a right multipart/alternative comes back byte for byte",
     message(text_part(BODY, "utf-8", "quoted-printable"), text_part(html(BODY), "utf-8", "base64", "html"),
             kind="alternative"),
     [BODY, html(BODY)], SUBJECT),
    ("a KOI8-R part labelled windows-1251",
     message(text_part(BODY, "koi8_r", "8bit", declared="windows-1251")), [BODY], SUBJECT),
    ("a Subject whose encoded-word has the wrong charset",
     message(text_part(BODY, "utf-8", "base64"), subject=subject_word(SUBJECT.encode("koi8_r"), "windows-1251")),
     [BODY], SUBJECT),
    ("a UTF-8 part whose text is UTF-8 shown as Windows-1251",
     message(text_part(BODY.encode("utf-8").decode("cp1251", "replace"), "utf-8", "base64")), [BODY], SUBJECT),
    ("an HTML part in Windows-1251 labelled koi8-r",
     message(text_part(BODY, "utf-8", "quoted-printable"),
             text_part(html(BODY), "cp1251", "quoted-printable", "html", declared="koi8-r"), kind="alternative"),
     [BODY, html(BODY)], SUBJECT),
    ("an attachment is kept byte for byte beside a repaired part",
     message(text_part(BODY, "koi8_r", "quoted-printable", declared="windows-1251"), attachment()),
     [BODY], SUBJECT),
    ("nested: alternative within mixed, with an attachment",
     message(alternative(text_part(BODY, "cp1251", "8bit", declared="koi8-r"), text_part(html(BODY), "utf-8", "base64", "html")),
             attachment(), text_part(OTHER, "koi8_r", "base64")),
     [BODY, html(BODY), OTHER], SUBJECT),
    ("a plain message of one part",
     message(text_part(BODY, "koi8_r", "8bit", declared="windows-1251")), [BODY], SUBJECT),
]


def problems_of(data, intended_texts, subject, original):
    found = []
    parsed = email.message_from_bytes(data, policy=email.policy.default)
    before = email.message_from_bytes(original, policy=email.policy.default)
    parts = list(parsed.walk())
    if len(parts) != len(list(before.walk())):
        found.append(f"{len(parts)} parts, not {len(list(before.walk()))}")
    for p in parts:
        if p.defects:
            found.append(f"defects in {p.get_content_type()}: {p.defects}")
    texts = [p.get_content().replace("\r\n", "\n") for p in parts
             if p.get_content_maintype() == "text" and p.get_content_disposition() != "attachment"]
    if texts != intended_texts:
        found.append(f"texts {[t[:60] for t in texts]}")
    if str(parsed["Subject"]) != subject:
        found.append(f"Subject {parsed['Subject']!r}")
    for p, q in zip((p for p in parts if p.get_content_disposition() == "attachment"),
                    (q for q in before.walk() if q.get_content_disposition() == "attachment")):
        if p.get_payload(decode=True) != q.get_payload(decode=True) or p.as_bytes() != q.as_bytes():
            found.append("an attachment changed")
    return found


def run(data, args=()):
    return subprocess.run([BINARY, *args], input=data, capture_output=True, timeout=60)


def main():
    failures = 0
    for name, data, texts, subject in CASES:
        result = run(data)
        found = problems_of(result.stdout, texts, subject, data) if result.returncode == 0 else [f"status {result.returncode}: {result.stderr[:300]!r}"]
        if name.endswith("byte for byte") and result.stdout != data:
            found.append("changed")
        if found:
            failures += 1
            print(f"FAIL {name}:\n  " + "\n  ".join(found))
    # A mailbox of three messages in three mix-ups: each repaired on its own,
    # the "From " lines and a ">From " in a body kept.
    bodies = [BODY, OTHER, BODY + ">From the archive.\n"]
    labelled = [("koi8_r", "windows-1251"), ("cp1251", "koi8-r"), ("utf-8", "utf-8")]
    box = b""
    for text, (charset, label) in zip(bodies, labelled):
        box += b"From anna@example.org Mon Dec 21 10:00:00 2026\n" + \
            message(text_part(text, charset, "8bit", declared=label)).replace(b"\r\n", b"\n") + b"\n"
    result = run(box)
    found = []
    if result.returncode != 0 or not result.stdout.startswith(b"From anna@example.org Mon"):
        found.append(f"status {result.returncode}: {result.stdout[:80]!r}")
    messages = result.stdout.split(b"\nFrom anna@example.org Mon Dec 21 10:00:00 2026\n")
    if len(messages) != 3:
        found.append(f"{len(messages)} messages")
    for k, (chunk, text) in enumerate(zip(messages, bodies)):
        parsed = email.message_from_bytes(chunk.split(b"\n", 1)[1] if k == 0 else chunk, policy=email.policy.default)
        if parsed.defects or parsed.get_content().rstrip("\n") != text.rstrip("\n") or str(parsed["Subject"]) != SUBJECT:
            found.append(f"message {k + 1}: {parsed.get_content()[:60]!r}, defects {parsed.defects}")
    if found:
        failures += 1
        print("FAIL a mailbox of three messages:\n  " + "\n  ".join(found))
    # --text: what a person reads, the attachments by name, HTML without its tags.
    nested = CASES[6][1]
    only_html = message(text_part(html(OTHER), "cp1251", "base64", "html", declared="koi8-r"))
    for name, data, wanted, unwanted in (
            ("--text of a nested message", nested,
             [f"Subject: {SUBJECT}\n", BODY.split("\n")[0], OTHER.strip(), "[attachment: data.bin, application/octet-stream, 1024 bytes]"],
             ["<html>", "Content-Type"]),
            ("--text of an HTML part", only_html, [OTHER.strip()], ["<p>", "<br>"])):
        result = run(data, ["--text"])
        out = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        missing = [w for w in wanted if w not in out] + [f"has {u}" for u in unwanted if u in out]
        if result.returncode != 0 or missing:
            failures += 1
            print(f"FAIL {name}: status {result.returncode}, missing {missing}\n{out[:400]}")
    # A message from a pipe that gives its start a few bytes at a time is still a message.
    name, data, texts, subject = CASES[1]
    process = subprocess.Popen([BINARY], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for at in range(0, 40, 8):
        process.stdin.write(data[at:at + 8])
        process.stdin.flush()
        time.sleep(0.05)
    out, err = process.communicate(data[40:], timeout=60)
    found = problems_of(out, texts, subject, data) if process.returncode == 0 else [f"status {process.returncode}: {err[:300]!r}"]
    if found:
        failures += 1
        print(f"FAIL {name}, its start given a few bytes at a time:\n  " + "\n  ".join(found))
    total = len(CASES) + 4
    print(f"{total - failures} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
