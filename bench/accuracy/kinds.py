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
import re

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


MIME_NAMES = {"koi8_r": "koi8-r", "cp1251": "windows-1251"}

# Plain quotes, dashes and dots as a word processor sets them.
TYPESET = ((re.compile(r"(\w)'(\w)"), "\\1’\\2"), (re.compile(r'"([^"]*)"'), "“\\1”"),
           (re.compile(r" - "), " — "), (re.compile(r"\.\.\."), "…"))


def typeset(text):
    """A text with its quotes, dashes and dots typeset; None where it has none."""
    for pattern, replacement in TYPESET:
        text = pattern.sub(replacement, text)
    return text if any(c in "’“”—…" for c in text) else None


# The punctuation whose UTF-8 a view shows as a sequence no correct text
# holds: after Windows-1251's В (a Russian word) only a few signs are certain.
GENERAL_PUNCTUATION = set(map(chr, [*range(0x2010, 0x2028), *range(0x2030, 0x203B), 0x20AC, 0x2116, 0x2122]))
PUNCTUATION_SHOWN = {"cp1251": GENERAL_PUNCTUATION | set("©®°±"),
                     "cp1252": GENERAL_PUNCTUATION | set(map(chr, range(0xA0, 0xC0)))}


def punctuation_shown(view, typeset_first=False):
    """UTF-8 punctuation shown through a view in a text otherwise right."""
    def garble(text):
        if typeset_first:
            text = typeset(text)
        if text is None or not any(c in PUNCTUATION_SHOWN[view] for c in text):
            return None
        return "".join(shown(c.encode("utf-8"), VIEWS[view]) if c in PUNCTUATION_SHOWN[view] else c
                       for c in text), text
    return garble


def file_name(encoding, view, extension):
    """A file name of the first two Russian words of three letters or more of
    a text (a name of one- and two-letter words, «и у.txt», is too little to
    tell), written in an 8-bit code page and shown through another (an
    archive, a Western system)."""
    def garble(text):
        words = [w for w in CYRILLIC_WORD.findall(text) if len(w) >= 3][:2]
        if not words:
            return None
        name = " ".join(words) + extension
        return name.encode(encoding).decode(view), name
    return garble


CYRILLIC_WORD = re.compile("[а-яёА-ЯЁ]+")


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
    "Russian, UTF-8 punctuation shown as Windows-1251": punctuation_shown("cp1251"),
    "English, UTF-8 punctuation shown as Windows-1251": punctuation_shown("cp1251", typeset_first=True),
    "English, UTF-8 punctuation shown as Windows-1252": punctuation_shown("cp1252", typeset_first=True),
    "Russian file name, CP866 shown as CP437": file_name("cp866", "cp437", ".txt"),
    "Russian file name, Windows-1251 shown as Windows-1252": file_name("cp1251", "cp1252", ".doc"),
}
# Kinds made from another text than the Russian corpus: its Debian package.
SOURCES = {"English, UTF-8 punctuation shown as Windows-1251": "debian-reference-en",
           "English, UTF-8 punctuation shown as Windows-1252": "debian-reference-en"}


CURLY = str.maketrans({"'": "\u2019"})


def curly_quotes(text):
    """Straight quotes set as typographers set them: “…” in pairs, ’ for the apostrophe."""
    parts = text.split('"')
    text = "".join(p + ("\u201c" if k % 2 == 0 else "\u201d") for k, p in enumerate(parts[:-1])) + parts[-1]
    return text.translate(CURLY)


# Texts that need nothing beside those run.py takes as they are (correct
# Russian, English, German, French), made from a correct window (Russian from
# the corpus, or a Debian package's text), or None where the window does not
# fit the kind: each must come back as it is.
KEPT = (
    ("correct Russian with an emoji", None, lambda t: t + " \U0001F642"),
    ("English with curly quotes", "debian-reference-en",
     lambda t: curly_quotes(t) if ('"' in t or "'" in t) and t.isascii() else None),
    ("German with „quotes“", "debian-reference-de",
     lambda t: curly_quotes(t).replace("\u201c", "\u201e").replace("\u201d", "\u201c") if '"' in t else None),
)
