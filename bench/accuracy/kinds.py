"""How the garbled text of each kind the decision repairs comes about, made
with Python's codecs and its mail modules, never with the engine's tables.

A kind turns a Russian text into what the user sees and what its repair must
give (both str); None where the kind cannot carry that text.
"""

import email.base64mime
import email.charset
import email.header
import email.quoprimime
import quopri

# Text written in a code page without typographic punctuation has the plain
# forms instead.
PLAIN_TYPOGRAPHY = str.maketrans({"—": "-", "–": "-", "«": '"', "»": '"', "“": '"', "”": '"', "„": '"',
                                  "‘": "'", "’": "'", "…": "...", "\u00a0": " ", "№": "N"})


def encodable(text, encoding):
    """The bytes of a text in an 8-bit code page, its typography made plain
    where the page lacks it; None where even that does not fit."""
    for candidate in (text, text.translate(PLAIN_TYPOGRAPHY)):
        try:
            return candidate, candidate.encode(encoding)
        except UnicodeEncodeError:
            pass
    return None


def view_table(page, undefined=None):
    """The characters an 8-bit code page shows for each byte. A byte the page
    leaves undefined shows as the C1 control of its number, as browsers show
    it, or as `undefined` where given (a lost character)."""
    table = []
    for b in range(256):
        try:
            table.append(bytes([b]).decode(page))
        except UnicodeDecodeError:
            table.append(undefined if undefined is not None else chr(b))
    return table


VIEWS = {name: view_table(page) for name, page in (
    ("cp1251", "cp1251"), ("cp1252", "cp1252"), ("latin1", "latin_1"), ("koi8r", "koi8_r"),
    ("cp866", "cp866"), ("cp437", "cp437"), ("macroman", "mac_roman"))}
# Windows-1251 has no character for 0x98: some programs drop it.
CP1251_LOSING_0X98 = view_table("cp1251", "\ufffd")


def shown(data, table):
    return "".join(table[b] for b in data)


def utf8_shown(view, twice=False, table=None):
    table = table or VIEWS[view]

    def garble(text):
        seen = shown(text.encode("utf-8"), table)
        return (shown(seen.encode("utf-8"), table) if twice else seen), text
    return garble


def bytes_shown(encoding, view):
    """8-bit Russian opened through another code page."""
    def garble(text):
        pair = encodable(text, encoding)
        if pair is None:
            return None
        plain, data = pair
        return data.decode(view), plain
    return garble


def encoded_words(charset, encoding, declared=None):
    """A Subject line of RFC 2047 encoded-words ('B' or 'Q') folded as mail
    programs fold them; `declared` names a charset other than the one the bytes
    are in."""
    def garble(text):
        pair = encodable(text, charset)
        if pair is None:
            return None
        plain, data = pair
        if declared is None:
            cs = email.charset.Charset(MIME_NAMES[charset])
            cs.header_encoding = email.charset.BASE64 if encoding == "B" else email.charset.QP
            header = email.header.Header(plain, cs, header_name="Subject").encode(linesep="\r\n")
        else:
            # The mail modules encode only what the charset decodes to, so
            # the words are made from the bytes, 45 to a word.
            encode = email.base64mime.header_encode if encoding == "B" else email.quoprimime.header_encode
            words = [encode(data[start:start + 45], charset=declared) for start in range(0, len(data), 45)]
            header = "\r\n ".join(words)
        return "Subject: " + header, "Subject: " + plain
    return garble


def quoted_printable(charset):
    """A mail body in an 8-bit code page, quoted-printable with soft line breaks."""
    def garble(text):
        pair = encodable(text, charset)
        if pair is None:
            return None
        plain, data = pair
        return quopri.encodestring(data).decode("ascii").replace("\n", "\r\n"), plain
    return garble


def above_body(subject, body):
    """A Subject line, a blank line, then a body, both made from the text."""
    def garble(text):
        head, rest = subject(text), body(text)
        if head is None or rest is None:
            return None
        return head[0] + "\r\n\r\n" + rest[0], head[1] + "\r\n\r\n" + rest[1]
    return garble


MIME_NAMES = {"koi8_r": "koi8-r", "cp1251": "windows-1251"}


# Each kind by the reading that undoes it, or by what the user pastes.
KINDS = {
    "utf8-as-cp1251": utf8_shown("cp1251"),
    "utf8-as-cp1251, 0x98 lost": utf8_shown("cp1251", table=CP1251_LOSING_0X98),
    "utf8-as-cp1251-twice": utf8_shown("cp1251", twice=True),
    "utf8-as-cp1252": utf8_shown("cp1252"),
    "utf8-as-latin1": utf8_shown("latin1"),
    "utf8-as-koi8r": utf8_shown("koi8r"),
    "utf8-as-cp866": utf8_shown("cp866"),
    "cp1251-as-cp1252": bytes_shown("cp1251", "cp1252"),
    "cp1251-as-latin1": bytes_shown("cp1251", "latin_1"),
    "koi8r-as-cp1252": bytes_shown("koi8_r", "cp1252"),
    "koi8r-as-latin1": bytes_shown("koi8_r", "latin_1"),
    "cp866-as-cp437": bytes_shown("cp866", "cp437"),
    "maccyrillic-as-macroman": bytes_shown("mac_cyrillic", "mac_roman"),
    "iso8859-5-as-latin1": bytes_shown("iso8859_5", "latin_1"),
    "Subject, =?koi8-r?B?": encoded_words("koi8_r", "B"),
    "Subject, =?windows-1251?Q?": encoded_words("cp1251", "Q"),
    "Subject, KOI8-R declared windows-1251": encoded_words("koi8_r", "B", declared="windows-1251"),
    "Subject, Windows-1251 declared koi8-r": encoded_words("cp1251", "Q", declared="koi8-r"),
    "KOI8-R quoted-printable body": quoted_printable("koi8_r"),
    "Subject, =?koi8-r?B?, above a KOI8-R quoted-printable body":
        above_body(encoded_words("koi8_r", "B"), quoted_printable("koi8_r")),
    "Subject, =?windows-1251?B?, above a KOI8-R quoted-printable body":
        above_body(encoded_words("cp1251", "B"), quoted_printable("koi8_r")),
    "Subject, KOI8-R declared windows-1251, above a KOI8-R quoted-printable body":
        above_body(encoded_words("koi8_r", "B", declared="windows-1251"), quoted_printable("koi8_r")),
}
