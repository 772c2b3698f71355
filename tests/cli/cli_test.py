#!/usr/bin/env python3
"""The command-line contract of cyrdecode, run against the built binary.

Usage: cli_test.py PATH-TO-CYRDECODE

Expected outputs come from Python's codecs, not from the program's tables.
"""
import base64
import codecs
import email.charset
import email.header
import os
import quopri
import subprocess
import sys
import tempfile

BINARY = sys.argv[1]

SENTENCE = "Если вы можете прочесть, что здесь написано, то у вас все получилось правильно."
LETTER = (
    "Здравствуйте, Иван Петрович! Спасибо за ваше письмо, которое пришло вчера вечером. "
    "Мы прочитали его внимательно и готовы ответить на все вопросы, которые вы задали. "
    "Документы пришлем на следующей неделе, как только они будут готовы к отправке.\n"
)


def garbled(text, source, shown="cp1251"):
    """The bytes a reader sees when `text`, written in `source`, is shown as `shown`."""
    return text.encode(source).decode(shown, errors="strict").encode(shown)


def as_utf8(cp1251_bytes):
    return cp1251_bytes.decode("cp1251").encode("utf-8")


def quoted_printable(data):
    return "".join(f"={b:02X}" if b >= 0x80 else chr(b) for b in data).encode("ascii")


KOI8 = SENTENCE.encode("koi8_r")  # KOI8-R read as Windows-1251: scheme 3
CP866 = SENTENCE.encode("cp866")  # CP866 read as Windows-1251: scheme 7
RIGHT = SENTENCE.encode("cp1251")
REPAIRED = SENTENCE.encode()  # the repair as it is written by default, in UTF-8

CAPTION_REFUSED = "Не удается выполнить расшифровку"


def refusal(caption, text_start):
    """The Windows program's refusal prose, as --explain shows it after the one line."""
    def check(err):
        lines = err.decode("utf-8").split("\n", 2)
        return lines[0].startswith("cyrdecode: ") and lines[1] == caption and lines[2].startswith(text_start)
    return check


def refused(reason, name="standard input"):
    """The one line a refusal gives on standard error."""
    return lambda err: err == f"cyrdecode: {name}: refused: {reason}".encode() + b"\n"


def contains(*parts):
    return lambda out: all(p.encode() in out for p in parts)


def begins(text):
    return lambda out: out.startswith(text.encode())


def all_of(*checks):
    return lambda data: all(c(data) for c in checks)


def one_line(start):
    return lambda err: err.startswith(start.encode()) and err.count(b"\n") == 1 and err.endswith(b"\n")


# Texts that need nothing: kept, written out byte for byte, exit 0.
KEPT_TEXTS = [
    ("correct Russian in UTF-8", SENTENCE.encode()),
    ("correct Russian with an emoji", (SENTENCE + " 🙂").encode()),
    ("correct Russian in Windows-1251", RIGHT),
    ("English", b"Hello, world.\n"),
    ("English with curly quotes", "He said \u201chello\u201d \u2014 and left.".encode()),
    ("German", "Schöne Grüße aus München".encode()),
    ("French", "Voilà, un élève très doué à l\u2019école.".encode()),
    ("ASCII with an '=' in it", b"x = 1; y == 2\n"),
    ("empty", b""),
]
STRIPPED = SENTENCE.encode("koi8_r").translate(bytes(range(128)) * 2)  # KOI8-R with its 8th bit lost
EIGHTH_BIT = "too few letters (at least 3 letters a word and 1 letter in 8 bytes of the sample are needed); " \
             "the text has no 8-bit character, as if the 8th bit of its letters was stripped on the way"

# Files the cases name as {key}; written once into a scratch directory.
UTF8_AS_CP1251_TEXT = SENTENCE.encode().decode("cp1251").encode()  # UTF-8 shown as Windows-1251
BIG = (SENTENCE + "\n").encode("koi8_r") * 2000  # far beyond 32767 bytes
FILES = {
    "koi8": KOI8 + b"\n",
    "empty": b"",
    "big": BIG,
    # A plain prefix longer than what is kept in memory before the decision.
    "long_prefix": b"plain ascii line\n" * 700_000 + KOI8,
    "long_prefix_utf8": b"plain ascii line\n" * 700_000 + as_utf8(KOI8),
    "cp866": SENTENCE.encode("cp866").decode("cp1251").encode() + b"\n",
    "refused": "щфх жщц фхщ цжф".encode(),
    "kept": (SENTENCE + " 🙂\n").encode(),
    "utf32be": ("\ufeff" + as_utf8(KOI8).decode() + "😀").encode("utf-32-be"),
}

def lists_readings(out):
    """One reading a line, NAME<TAB>description: the schemes by number first, the
    names unique, and each one taken by --scheme."""
    rows = [line.split("\t") for line in out.decode().splitlines()]
    names = [row[0] for row in rows]
    return all(len(row) == 2 and row[1] for row in rows) and names[:17] == [str(n) for n in range(1, 18)] and \
        "utf8-as-cp1251" in names and len(set(names)) == len(names) and \
        all(subprocess.run([BINARY, "-s", name], input=b"", capture_output=True).returncode == 0 for name in names)


CASES = [
    # name, arguments, standard input, exit status, standard output, standard error
    ("KOI8-R file", ["{koi8}"], b"", 0, REPAIRED + b"\n", b""),
    ("KOI8-R on standard input, '-'", ["-"], KOI8, 0, REPAIRED, b""),
    ("quoted-printable KOI8-R: ASCII input is UTF-8", [], quoted_printable(KOI8), 0, SENTENCE.encode(), b""),
    ("CP866 as Windows-1251, --charset cp1251", ["--charset", "cp1251"], CP866, 0, REPAIRED, b""),
    ("--charset=cp1251 form", ["--charset=cp1251"], CP866, 0, REPAIRED, b""),
    ("-c cp1251 cluster form", ["-ccp1251"], CP866, 0, REPAIRED, b""),
    ("Windows-1251 in, Windows-1251 out: the old bytes", ["-c", "cp1251", "--to=windows-1251"], CP866, 0, RIGHT, b""),
    ("UTF-8 default: valid UTF-8 holding high bytes", [], as_utf8(KOI8), 0, SENTENCE.encode(), b""),
    ("UTF-8: characters Windows-1251 lacks are kept and separate words",
     ["--charset", "utf-8"], as_utf8(KOI8[:10]) + "✓".encode() + as_utf8(KOI8[10:]) + "中".encode(), 0,
     (SENTENCE[:10] + "✓" + SENTENCE[10:] + "中").encode(), b""),
    ("UTF-8: a foreign character breaks an escape", ["-c", "utf-8"],
     as_utf8(KOI8) + b" =E" + "✓".encode() + b"0", 0, SENTENCE.encode() + b" =E" + "✓".encode() + b"0", b""),
    ("default cp1251: not UTF-8", [], KOI8 + b"\n", 0, REPAIRED + b"\n", b""),
    ("quoted-printable KOI8-R, --charset=cp1251: escapes give the high bytes", ["-c", "cp1251"],
     quoted_printable(KOI8), 0, REPAIRED, b""),
    ("quoted-printable KOI8-R, Windows-1251 out", ["-c", "cp1251", "-t", "cp1251"], quoted_printable(KOI8), 0, RIGHT, b""),
    ("interior NUL bytes are kept", [], KOI8[:20] + b"\0" + KOI8[20:] + b"\0", 0,
     (SENTENCE[:20] + "\0" + SENTENCE[20:] + "\0").encode(), b""),
    ("longer than 32767 bytes, decoded whole", ["{big}"], b"", 0, BIG.decode("koi8_r").encode(), b""),
    ("plain prefix held in a scratch file", ["{long_prefix}"], b"", 0, FILES["long_prefix"][:-len(KOI8)] + REPAIRED, b""),
    ("plain prefix in a scratch file, then UTF-8", ["{long_prefix_utf8}"], b"", 0,
     FILES["long_prefix"][:-len(KOI8)] + SENTENCE.encode(), b""),
    ("a sample stretched past 8 bytes a letter is refused, however long", ["-m", "ordered"],
     b"\xe0" + b" x" * 3000 + KOI8 * 4, 1, b"\xe0" + b" x" * 3000 + KOI8 * 4,
     refused("too few letters (at least 3 letters a word and 1 letter in 8 bytes of the sample are needed) "
             "(the input is not valid UTF-8 and was read as Windows-1251 bytes)")),
    ("the default refusal of 8-bit text says no scheme was found, not that the 8th bit was lost", [],
     b"\xe0" + b" x" * 3000 + KOI8 * 4, 1, b"\xe0" + b" x" * 3000 + KOI8 * 4,
     refused("no scheme accepted (the input is not valid UTF-8 and was read as Windows-1251 bytes)")),
    ("--detect", ["--detect"], KOI8, 0, b"koi8r-as-cp1251\tKOI8-R shown as Windows-1251, every character\n", b""),
    ("--detect of CP866", ["-d", "-c", "cp1251"], CP866, 0, b"cp866-as-cp1251\tCP866 shown as Windows-1251, every character\n", b""),
    ("--detect of a kept text", ["-d"], SENTENCE.encode(), 0, b"kept\n", b""),
    ("--scheme applies without detection", ["--scheme", "3"], KOI8, 0, REPAIRED, b""),
    ("--scheme=4 leaves the text", ["--scheme=4"], KOI8, 0, KOI8.decode("cp1251").encode(), b""),
    ("--scheme=4 in Windows-1251 leaves the bytes", ["--scheme=4", "--to=windows-1251"], KOI8, 0, KOI8, b""),
    ("--scheme still undoes escapes", ["-s3"], quoted_printable(KOI8), 0, SENTENCE.encode(), b""),
    ("--scheme on an empty text", ["--sch", "3"], b"", 0, b"", b""),
    ("--explain", ["--explain"], KOI8, 0, REPAIRED,
     all_of(begins("in short: the text is KOI8-R shown as Windows-1251, every character; read back, it is Russian "
                   "(the ordered search's result stands)\nin short: sure: the next reading, "),
            contains("scheme  1: N=", "scheme  3: N=0 ", "accepted by tier", "result: reading koi8r-as-cp1251, KOI8-R shown as Windows-1251, every character\n"))),
    ("--explain weighs the MacCyrillic partner", ["-e", "-c", "cp1251"], LETTER.encode("mac_cyrillic"), 0,
     LETTER.encode(), contains("scheme  4: ", "MacCyrillic partner 14 of scheme 4", "14 taken", "result: reading maccyrillic-as-cp1251")),
    ("--explain on a refusal adds the Windows program's own text", ["--explain"], STRIPPED, 1, STRIPPED,
     all_of(refusal(CAPTION_REFUSED, "В введенном вами тексте русских букв нет"),
            contains("in short: refused: too few letters", "result: refused: too few letters"))),
    ("--explain on a kept text", ["--explain"], b"Hello world", 0, b"Hello world",
     all_of(begins("in short: kept as it is: no sign of garbling"), contains("result: kept: nothing to repair\n"))),
    ("--method=ranked leaves correct Windows-1251 alone (the default detector takes scheme 3)",
     ["--method=ranked", "-c", "cp1251", "-t", "windows-1251"], "Привет всем".encode("cp1251"), 0,
     "Привет всем".encode("cp1251"), b""),
    ("--method ranked --explain shows the ranking", ["-m", "ranked", "-e"], KOI8, 0, REPAIRED,
     contains("ranking (", " 1. scheme  3: score", "chosen: scheme 3", "result: reading koi8r-as-cp1251, KOI8-R shown as Windows-1251, every character\n")),
    ("--method unknown", ["--method=best"], KOI8, 2, b"", one_line("cyrdecode: invalid method 'best'")),
    ("--explain with --scheme", ["-e", "-s", "3"], KOI8, 0, REPAIRED, contains("result: scheme 3, KOI8-R read as Windows-1251 (given")),
    ("kept: empty file", ["{empty}"], b"", 0, b"", b""),
    ("refused, written out unchanged: no scheme found", ["-c", "cp1251"], "щфх жщц фхщ цжф".encode("cp1251"), 1,
     "щфх жщц фхщ цжф".encode("cp1251"), refused("no scheme accepted")),
    ("refused under --explain: the Windows program's text", ["-c", "cp1251", "-e"], "щфх жщц фхщ цжф".encode("cp1251"), 1,
     "щфх жщц фхщ цжф".encode("cp1251"), refusal(CAPTION_REFUSED, "Не удается определить схему перекодировки. Возможно")),
    ("refused: letters with the 8th bit stripped are told so", [], STRIPPED, 1, STRIPPED, refused(EIGHTH_BIT)),
    ("--detect of a refused text", ["-d"], STRIPPED, 1, f"refused: {EIGHTH_BIT}\n".encode(), refused(EIGHTH_BIT)),
    ("the ordered search alone refuses what the decision keeps", ["-m", "ordered"], b"Hello, world.\n", 1,
     b"Hello, world.\n", refused("too few letters (at least 3 letters a word and 1 letter in 8 bytes of the sample are needed)")),
    ("invalid UTF-8 names its offset", ["--charset=utf-8"], as_utf8(KOI8[:5]) + b"\xff" + as_utf8(KOI8[5:]), 2, b"",
     f"cyrdecode: standard input: invalid UTF-8 at byte offset {len(as_utf8(KOI8[:5]))}\n".encode()),
    ("UTF-8 cut off at the end", ["-c", "utf-8"], as_utf8(KOI8) + b"\xd0", 2, b"",
     f"cyrdecode: standard input: invalid UTF-8 at byte offset {len(as_utf8(KOI8))}\n".encode()),
    ("invalid UTF-8 after the decision: the text before it is written", ["-c", "utf-8"], as_utf8(BIG) + b"\xc0", 2,
     BIG.decode("koi8_r").encode("utf-8"), f"cyrdecode: standard input: invalid UTF-8 at byte offset {len(as_utf8(BIG))}\n".encode()),
    ("missing file", ["{missing}"], b"", 2, b"", all_of(one_line("cyrdecode: "), contains("No such file or directory"))),
    ("directory as FILE", ["{dir}"], b"", 2, b"", contains(": Is a directory\n")),
    ("unknown option", ["--frobnicate"], KOI8, 2, b"", one_line("cyrdecode: unrecognized option '--frobnicate'")),
    ("unknown short option", ["-x"], KOI8, 2, b"", one_line("cyrdecode: invalid option -- 'x'")),
    ("--scheme 0", ["--scheme", "0"], KOI8, 2, b"", one_line("cyrdecode: invalid scheme '0'")),
    ("--scheme 18", ["--scheme=18"], KOI8, 2, b"", one_line("cyrdecode: invalid scheme '18'")),
    ("--scheme junk", ["-s", "3x"], KOI8, 2, b"", one_line("cyrdecode: invalid scheme '3x'")),
    ("--scheme without its value", ["--scheme"], KOI8, 2, b"", one_line("cyrdecode: option '--scheme' requires")),
    ("--charset unknown", ["-c", "latin1"], KOI8, 2, b"", one_line("cyrdecode: invalid charset 'latin1'")),
    ("--to unknown", ["--to=latin1"], KOI8, 2, b"", one_line("cyrdecode: invalid encoding 'latin1'")),
    ("--detect with --scheme", ["-d", "-s", "3"], KOI8, 2, b"", one_line("cyrdecode: --detect and --scheme")),
    ("--help", ["--help"], b"", 0, lambda out: out.startswith(b"Usage: cyrdecode [OPTION]... [FILE]...\n"), b""),
    ("--in-place without a FILE", ["-i"], KOI8, 2, b"", one_line("cyrdecode: --in-place needs a FILE")),
    ("--in-place of standard input", ["-i", "-"], KOI8, 2, b"", one_line("cyrdecode: --in-place cannot replace")),
    ("--detect with --in-place", ["-d", "-i", "{koi8}"], b"", 2, b"", one_line("cyrdecode: --detect and --in-place")),
    ("--in-place= with an empty suffix", ["--in-place=", "{koi8}"], b"", 2, b"", one_line("cyrdecode: the suffix")),
    ("--version", ["-V"], b"", 0, lambda out: out.startswith(b"cyrdecode 1.0.0\n"), b""),
    ("--list-readings", ["--list-readings"], b"", 0, lists_readings, b""),
]

# The output encoding: each one as Python's codecs write the repair; a kept
# text in it too, a refused text as it came whatever it names.
TO_ENCODINGS = [("utf-8", "utf-8"), ("utf8", "utf-8"), ("windows-1251", "cp1251"), ("cp1251", "cp1251"),
                ("koi8-r", "koi8_r"), ("KOI8-R", "koi8_r"), ("cp866", "cp866"), ("ibm866", "cp866"),
                ("iso-8859-5", "iso8859_5"), ("maccyrillic", "mac_cyrillic")]
LACKING_KOI8 = b"cyrdecode: 1 character that KOI8-R lacks written as '?'\n"
TO_CASES = [
    (f"--to={name}: {what}", [f"--to={name}"] + args, data, 0, SENTENCE.encode(codec), b"")
    for name, codec in TO_ENCODINGS
    for what, args, data in (("KOI8-R bytes", [], KOI8), ("KOI8-R shown in UTF-8", [], as_utf8(KOI8)),
                             ("a reading beyond the schemes", [], UTF8_AS_CP1251_TEXT),
                             ("a kept text", [], SENTENCE.encode()))
] + [
    ("-t koi8-r: a character KOI8-R lacks is '?', counted", ["-t", "koi8-r"], (SENTENCE + " 🙂").encode(), 0,
     (SENTENCE + " ?").encode("koi8_r"), LACKING_KOI8),
    ("-t koi8-r -q: the same, quietly", ["-t", "koi8-r", "-q"], (SENTENCE + " 🙂").encode(), 0,
     (SENTENCE + " ?").encode("koi8_r"), b""),
    ("--to names no encoding of a refused text: written as it came", ["--to=koi8-r"], STRIPPED, 1, STRIPPED,
     refused(EIGHTH_BIT)),
]

# Many files: each decided on its own, results one after another, the worst status.
MANY_FILES_CASES = [
    ("two files, both decoded", ["{koi8}", "{cp866}"], b"", 0, REPAIRED + b"\n" + SENTENCE.encode() + b"\n", b""),
    ("a refused file does not stop the next", ["{refused}", "{koi8}"], b"", 1, FILES["refused"] + REPAIRED + b"\n",
     lambda err: err.startswith(b"cyrdecode: ") and err.endswith(b"/refused: refused: no scheme accepted\n")),
    ("a missing file does not stop the next; the worst status", ["{missing}", "{refused}", "{koi8}"], b"", 2,
     FILES["refused"] + REPAIRED + b"\n", contains("No such file or directory\n", "refused: refused: no scheme accepted\n")),
    ("a kept file among files", ["{kept}", "{koi8}"], b"", 0, FILES["kept"] + REPAIRED + b"\n", b""),
    ("standard input among files", ["{koi8}", "-", "{cp866}"], KOI8, 0,
     REPAIRED + b"\n" + REPAIRED + SENTENCE.encode() + b"\n", b""),
    ("a refusal of standard input among files names it", ["{koi8}", "-"], "щфх жщц".encode(), 1,
     REPAIRED + b"\n" + "щфх жщц".encode(), refused("no scheme accepted, and fewer than 4 letter runs under scheme 17")),
    ("--detect names each file", ["-d", "{koi8}", "{cp866}", "{refused}", "{kept}"], b"", 1,
     "{koi8}\tkoi8r-as-cp1251\tKOI8-R shown as Windows-1251, every character\n"
     "{cp866}\tcp866-as-cp1251\tCP866 shown as Windows-1251, every character\n"
     "{refused}\trefused: no scheme accepted\n{kept}\tkept\n", contains(": refused: no scheme accepted\n")),
    ("--detect of one file: no name", ["-d", "{koi8}"], b"", 0, b"koi8r-as-cp1251\tKOI8-R shown as Windows-1251, every character\n", b""),
]

ONE_REPLACED = b"cyrdecode: standard input: 1 ill-formed unit after the byte-order mark read as U+FFFD\n"

# The default charset rule decides on the whole input, wherever a stray byte sits.
WINDOWS_1251_HINT = b" (the input is not valid UTF-8 and was read as Windows-1251 bytes)\n"
UTF8_LINES = (as_utf8(KOI8) + b"\n") * 20_000  # about 3 MiB of valid UTF-8


def stray_at(offset, data=UTF8_LINES):
    return data[:offset] + b"\xe0" + data[offset:]


def read_as_cp1251(err):
    return err.startswith(b"cyrdecode: ") and err.count(b"\n") == 1 and err.endswith(WINDOWS_1251_HINT)


STRAY_CHARACTER = len(LETTER.encode()[:100].decode())  # the character before which byte 100 sits

CHARSET_CASES = [
    ("valid UTF-8 of 3 MiB", [], UTF8_LINES, 0, (SENTENCE + "\n").encode() * 20_000, b""),
] + [
    (f"a stray byte at {offset} from {where}", args, stdin, 1, stray_at(offset), read_as_cp1251)
    for offset in (0, 900 << 10, 2 << 20, len(UTF8_LINES) - 1)
    for where, args, stdin in (("a file", ["{stray%d}" % offset], b""), ("a pipe", [], stray_at(offset)))
] + [
    # A right UTF-8 letter with one stray byte is UTF-8 shown as Windows-1251, and comes out as UTF-8.
    ("a right UTF-8 letter with one stray byte comes back as UTF-8, but around that byte", [],
     LETTER.encode()[:100] + b"\xe0" + LETTER.encode()[100:], 0,
     lambda out: out.startswith(LETTER.encode()[:100]) and out.endswith(LETTER.encode()[102:]) and
     len(out) < len(LETTER.encode()) + 8, b""),
    ("the same read and written as Windows-1251", ["-c", "cp1251", "-t", "windows-1251"],
     LETTER.encode()[:100] + b"\xe0" + LETTER.encode()[100:], 0,
     lambda out: out.startswith(LETTER[:STRAY_CHARACTER].encode("cp1251")) and
     out.endswith(LETTER[STRAY_CHARACTER + 1:].encode("cp1251")) and len(out) < len(LETTER) + 4, b""),
    ("a stray byte at 11 MiB of a pipe, past what memory holds", [], stray_at(11 << 20, UTF8_LINES * 5), 1,
     stray_at(11 << 20, UTF8_LINES * 5), read_as_cp1251),
    ("UTF-8 whose last character is cut off: kept as it is", [], as_utf8(KOI8) + "д".encode()[:1], 0,
     SENTENCE.encode() + "д".encode()[:1], b""),
    ("a cut-off character after nothing but ASCII is Windows-1251", [], b"Hello \xd0", 1, b"Hello \xd0", read_as_cp1251),
    ("an invalid UTF-8 prefix at the end is not a cut-off character", [], as_utf8(KOI8) + b"\xe0\x41", 1,
     as_utf8(KOI8) + b"\xe0\x41", read_as_cp1251),
    ("UTF-16LE with its mark", [], "\ufeff".encode("utf-16-le") + as_utf8(KOI8).decode().encode("utf-16-le"), 0,
     SENTENCE.encode(), b""),
    ("UTF-16BE with its mark", [], "\ufeff".encode("utf-16-be") + as_utf8(KOI8).decode().encode("utf-16-be"), 0,
     SENTENCE.encode(), b""),
    ("UTF-32LE with its mark", [], "\ufeff".encode("utf-32-le") + as_utf8(KOI8).decode().encode("utf-32-le"), 0,
     SENTENCE.encode(), b""),
    ("UTF-32BE with its mark, from a file", ["{utf32be}"], b"", 0, SENTENCE.encode() + "😀".encode(), b""),
    ("UTF-16 surrogate pair", [], "\ufeff😀 ".encode("utf-16-le") + as_utf8(KOI8).decode().encode("utf-16-le"), 0,
     "😀 ".encode() + SENTENCE.encode(), b""),
] + [
    # An ill-formed unit after a mark is U+FFFD, as Python's codecs read it
    # with errors="replace"; the right letter around it is kept.
    (f"{name}: U+FFFD, said in one line", args, data, 0,
     data.decode(codec, errors="replace").encode(), ONE_REPLACED if args == [] else b"")
    for name, codec, args, data in (
        ("UTF-16 with a lone high surrogate", "utf-16", [],
         b"\xff\xfe" + "ab".encode("utf-16-le") + b"\x00\xd8" + " ".encode("utf-16-le") + SENTENCE.encode("utf-16-le")),
        ("UTF-16 with a lone low surrogate", "utf-16", [], b"\xfe\xff" + SENTENCE.encode("utf-16-be") + b"\xdc\x00"),
        ("UTF-16 of an odd length", "utf-16", [], b"\xfe\xff" + SENTENCE.encode("utf-16-be") + b"\x00"),
        ("UTF-16 of an odd length, quietly", "utf-16", ["-q"], b"\xfe\xff" + SENTENCE.encode("utf-16-be") + b"\x00"),
        ("UTF-32 beyond U+10FFFF", "utf-32", [],
         b"\xff\xfe\x00\x00" + b"\x00\x00\x11\x00" + SENTENCE.encode("utf-32-le")),
        ("UTF-8 with its mark and a damaged letter", "utf-8-sig", [],
         codecs.BOM_UTF8 + SENTENCE.encode() + " мир".encode()[:4] + b" ok"),
    )
] + [
    ("UTF-8 with its mark: the text after it", [], codecs.BOM_UTF8 + as_utf8(KOI8), 0, SENTENCE.encode(), b""),
    ("UTF-16 read byte for byte under --charset=cp1251", ["-c", "cp1251", "-d"],
     b"\xff\xfe" + SENTENCE.encode("cp1251"), 0, b"kept\n", b""),
]

# The default decision with the readings beyond the seventeen schemes.
PUNCTUATED = "Ukrsotsbank’s “B-“ Rating — ok\n"
PUNCTUATION_AS_CP1251 = PUNCTUATED.encode("utf-8").decode("cp1251").encode()
UTF8_AS_CP1251 = SENTENCE.encode().decode("cp1251").encode()  # what a UTF-8 letter looks like shown as Windows-1251
READING_CASES = [
    ("UTF-8 shown as Windows-1251, repaired by default", [], UTF8_AS_CP1251, 0, SENTENCE.encode(), b""),
    ("--detect names a reading beyond the schemes", ["-d"], UTF8_AS_CP1251, 0,
     b"utf8-as-cp1251\tUTF-8 shown as Windows-1251\n", b""),
    ("--scheme takes a reading's name", ["--scheme=utf8-as-cp1251"], UTF8_AS_CP1251, 0, SENTENCE.encode(), b""),
    ("--scheme of an unknown name", ["-s", "utf8-as-nothing"], UTF8_AS_CP1251, 2, b"",
     one_line("cyrdecode: invalid scheme 'utf8-as-nothing'")),
    ("--method=ordered alone refuses it", ["-m", "ordered"], UTF8_AS_CP1251, 1, UTF8_AS_CP1251,
     lambda err: err.startswith(b"cyrdecode: standard input: refused: ") and err.count(b"\n") == 1),
    ("--method=decision names the default", ["--method=decision", "-d"], KOI8, 0, b"koi8r-as-cp1251\tKOI8-R shown as Windows-1251, every character\n", b""),
    ("a repair beyond the schemes in Windows-1251", ["-c", "cp1251", "-t", "windows-1251"], SENTENCE.encode(), 0,
     RIGHT, b""),
    ("--explain shows the readings and the rule that decided", ["-e"], UTF8_AS_CP1251, 0, SENTENCE.encode(),
     contains("reading utf8-as-cp1251 (UTF-8 shown as Windows-1251): score ", "decision: ",
              "result: reading utf8-as-cp1251, UTF-8 shown as Windows-1251\n")),
    ("UTF-8 punctuation shown as Windows-1251 in English, repaired alone", [], PUNCTUATION_AS_CP1251, 0,
     PUNCTUATED.encode(), b""),
    ("--detect names the punctuation reading", ["-d"], PUNCTUATION_AS_CP1251, 0,
     b"utf8-punctuation-as-cp1251\tUTF-8 punctuation shown as Windows-1251\n", b""),
    ("--scheme takes the punctuation reading's name", ["-s", "utf8-punctuation-as-cp1252"],
     PUNCTUATED.encode("utf-8").decode("cp1252").encode(), 0, PUNCTUATED.encode(), b""),
    ("--explain counts the sequences of punctuation", ["-e"], PUNCTUATION_AS_CP1251, 0, PUNCTUATED.encode(),
     contains("reading utf8-punctuation-as-cp1251 (UTF-8 punctuation shown as Windows-1251): 4 sequences of punctuation",
              "result: reading utf8-punctuation-as-cp1251")),
    ("a Serbian word that looks like punctuation shown as Windows-1251 stays", [], "ПоздравЂаво\n".encode(), 0,
     "ПоздравЂаво\n".encode(), b""),
    ("a CP866 file name shown as CP437", [], "ваз .txt\n".encode("cp866").decode("cp437").encode(), 0,
     "ваз .txt\n".encode(), b""),
]

# Mail transfer encodings, made by Python's mail modules: an encoded-word is
# decoded once, whatever body follows it.
MAIL_SUBJECT = "Отчёт за июнь"
MAIL_BODY = SENTENCE + "\n" + SENTENCE + "\n"


def subject_line(charset, encoding="B"):
    cs = email.charset.Charset(charset)
    cs.header_encoding = email.charset.BASE64 if encoding == "B" else email.charset.QP
    return "Subject: " + email.header.Header(MAIL_SUBJECT, cs, header_name="Subject").encode()


def qp_body(text=MAIL_BODY, line_end="\n"):
    return quopri.encodestring(text.encode("koi8_r")).decode("ascii").replace("\n", line_end)


ISSUE_SUBJECT = "Subject: =?KOI8-R?B?%s?=" % base64.b64encode(MAIL_SUBJECT.encode("koi8_r")).decode()
RULITE = "Машина хорошо рулит. " + SENTENCE
RULIT = RULITE.index("т.")
BOUNDARY_LINE = "--===============1234567890==\n"
MAIL_CASES = [
    (f"a {name} Subject above a KOI8-R quoted-printable body is decoded once", [],
     (head + "\n\n" + qp_body()).encode(), 0, ("Subject: " + MAIL_SUBJECT + "\n\n" + MAIL_BODY).encode(), b"")
    for name, head in (("KOI8-R B", ISSUE_SUBJECT), ("Windows-1251 B", subject_line("windows-1251")),
                       ("Windows-1251 Q", subject_line("windows-1251", "Q")))
] + [
    ("--explain tells how the encoded-words were read", ["-e"], (ISSUE_SUBJECT + "\n\n" + qp_body()).encode(), 0,
     ("Subject: " + MAIL_SUBJECT + "\n\n" + MAIL_BODY).encode(),
     contains("result: reading koi8r-as-cp1251, KOI8-R shown as Windows-1251, every character\n", "encoded-words: their declared charsets' text, unchanged\n")),
] + [
    (f"a soft line break ={name} inside a word", [],
     (qp_body(RULITE[:RULIT]) + "=" + end + qp_body(RULITE[RULIT:])).encode(), 0, RULITE.encode(), b"")
    for name, end in (("CR", "\r"), ("LF", "\n"), ("CR LF", "\r\n"))
] + [
    ("a boundary line ending in '==' is no soft line break", [],
     (BOUNDARY_LINE + qp_body() + BOUNDARY_LINE).encode(), 0, (BOUNDARY_LINE + MAIL_BODY + BOUNDARY_LINE).encode(), b""),
    ("a boundary line does not make correct text quoted-printable", [],
     (BOUNDARY_LINE + MAIL_BODY + "x=E0\n" + BOUNDARY_LINE).encode(), 0,
     (BOUNDARY_LINE + MAIL_BODY + "x=E0\n" + BOUNDARY_LINE).encode(), b""),
]

# A character that is not plain ASCII ("=", or one Windows-1251 lacks) far
# ahead of the Russian, more than the decision window's length: the window
# starts again where the letters are.
LATE_RUSSIAN = "Hello ✓ ".encode() + b"word " * 5000 + as_utf8(KOI8)
LATE_CASES = [
    (f"Russian far behind a character that opens the decision window, --method={method}", ["-m", method],
     LATE_RUSSIAN, 0, "Hello ✓ ".encode() + b"word " * 5000 + SENTENCE.encode(), b"")
    for method in ("decision", "ordered", "ranked")
] + [
    # The same with an "=" on the first line, in the Windows program's own terms (25 KB, well within its buffer).
    ("Russian far behind an '=', Windows-1251, --method=ordered", ["-c", "cp1251", "-m", "ordered", "-t", "cp1251"],
     b"x = 1\n" + b"word " * 5000 + KOI8, 0, b"x = 1\n" + b"word " * 5000 + RIGHT, b""),
]

# Letters that a scheme's tables lack, first seen a mebibyte in: they come out,
# as Python's codecs decode the whole text; in an 8-bit output what its code
# page lacks is a question mark, counted on standard error.
LEAD = "Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.\r\n"
MAC_LEAD = "Здравствуйте, Иван! Я Получил Ваше Письмо. Пожалуйста, Пришлите Мне Новый Адрес Сервера.\r\n"
LATE_LETTERS = [
    ("koi8_r", LEAD, "Ещё раз: Ёлка ─┼─ │ ≈ √ ° ©, конец.\r\n"),
    ("cp866", LEAD, "Ещё раз: Ёлка, їжак Їжак, Євген є, Ўзбек ў, № 5 ─┼─ │ √ ° ∙ ■, конец.\r\n"),
    ("mac_cyrillic", MAC_LEAD, "Ещё Раз: Ёлка, Іній і, Їжак ї, Євген є, Ґанок ґ, № 5 … ≈ √ «Конец» — Всё.\r\n"),
    ("iso8859_5", LEAD, "Ещё раз: Ёлка, Іній і, Їжак ї, Євген є, № 5, конец.\r\n"),
]


def late_letter_cases():
    cases = []
    for codec, lead, tail in LATE_LETTERS:
        text = lead * ((1 << 20) // len(lead.encode(codec)) + 1) + tail
        lacking = sum(1 for c in text if c.encode("cp1251", errors="replace") == b"?")
        note = (f"cyrdecode: {lacking} character{'s' if lacking != 1 else ''} that Windows-1251 lacks written as '?'\n"
                .encode() if lacking else b"")
        data = text.encode(codec)
        cases += [
            (f"{codec}: letters first seen a mebibyte in, UTF-8 out", [], data, 0, text.encode(), b""),
            (f"{codec}: the same, Windows-1251 out", ["-t", "windows-1251"], data, 0,
             text.encode("cp1251", errors="replace"), note),
            (f"{codec}: the same, quietly", ["-q", "-t", "windows-1251"], data, 0,
             text.encode("cp1251", errors="replace"), b""),
            (f"{codec}: the same shown as Windows-1251, in UTF-8", [], data.decode("cp1251", errors="strict").encode(), 0,
             text.encode(), b""),
        ]
    return cases


# A letter of parts, each in a mix-up of its own: each repaired by its own reading.
REPLY = ("Добрый день, Иван Петрович! Спасибо за ваше письмо и за подробный отчёт. Мы посмотрели документы "
         "и согласны с вашими предложениями.\n\nИван Петров пишет:\n")
QUOTE = ("> Уважаемые коллеги, посылаю вам отчёт о работе за прошлый месяц. Пожалуйста, прочитайте\n"
         "> его до пятницы и пришлите свои замечания, чтобы мы успели всё исправить.\n")
QUOTE_SHOWN = QUOTE.encode("koi8_r").decode("cp1251")
PLAN_CASES = [
    ("a right reply above a quote in KOI8-R: each part its own reading", [], (REPLY + QUOTE_SHOWN).encode(), 0,
     (REPLY + QUOTE).encode(), b""),
    ("--detect names each part", ["-d"], (REPLY + QUOTE_SHOWN).encode(), 0,
     f"parts: kept 0-{len(REPLY.encode())}, koi8r-as-cp1251 {len(REPLY.encode())}-{len((REPLY + QUOTE_SHOWN).encode())}\n".encode(),
     b""),
    ("a reply in UTF-8 shown as Windows-1251 above a quote in KOI8-R", [],
     (REPLY.encode().decode("cp1251", "replace") + QUOTE_SHOWN).encode(), 0, (REPLY + QUOTE).encode(), b""),
    ("--method=ordered decides the whole text as one", ["-m", "ordered", "-d"], (REPLY + QUOTE_SHOWN).encode(), 0,
     b"4\talready Windows-1251, unchanged\n", b""),
]

# A kept text is written as it reads in the output encoding: its own bytes,
# but for Windows-1251 bytes, which come out in UTF-8.
KEPT_WRITTEN = {"correct Russian in Windows-1251": SENTENCE.encode()}
KEPT_CASES = [(f"kept: {name}", [], text, 0, KEPT_WRITTEN.get(name, text), b"") for name, text in KEPT_TEXTS] + [
    ("kept: Windows-1251 bytes, Windows-1251 out, byte for byte", ["-t", "cp1251"], RIGHT, 0, RIGHT, b"")] + [
    (f"kept, --detect: {name}", ["-d"], text, 0, b"kept\n", b"") for name, text in KEPT_TEXTS]

ALL_CASES = CASES + KEPT_CASES + TO_CASES + PLAN_CASES + MANY_FILES_CASES + CHARSET_CASES + READING_CASES + MAIL_CASES + LATE_CASES + late_letter_cases()


def check(expected, actual):
    return expected is None or (expected(actual) if callable(expected) else expected == actual)


def run_cases(scratch):
    paths = {key: os.path.join(scratch, key) for key in FILES}
    for key, data in FILES.items():
        with open(paths[key], "wb") as f:
            f.write(data)
    paths["missing"] = os.path.join(scratch, "no such file")
    paths["dir"] = scratch
    for offset in (0, 900 << 10, 2 << 20, len(UTF8_LINES) - 1):
        paths[f"stray{offset}"] = os.path.join(scratch, f"stray{offset}")
        with open(paths[f"stray{offset}"], "wb") as f:
            f.write(stray_at(offset))
    failures = 0
    for name, args, stdin, status, out, err in ALL_CASES:
        argv = [BINARY] + [a.format(**paths) for a in args]
        if isinstance(out, str):
            out = out.format(**paths).encode()
        result = subprocess.run(argv, input=stdin, capture_output=True, timeout=120)
        passed = result.returncode == status and check(out, result.stdout) and check(err, result.stderr)
        if not passed:
            failures += 1
            print(f"FAIL {name}: {argv[1:]}\n  status {result.returncode} (expected {status})\n"
                  f"  stdout {result.stdout[:200]!r}\n  stderr {result.stderr[:400]!r}")
    return failures, paths


def run_stream_cases(paths):
    """Cases about where the output goes: a closed pipe and a full device."""
    failures = 0
    # A reader that stops after one byte: the command ends without a word.
    pipe = subprocess.run(["sh", "-c", f'"{BINARY}" "{paths["big"]}" | head -c1 >/dev/null'],
                          capture_output=True, timeout=120)
    if pipe.stderr != b"":
        failures += 1
        print(f"FAIL closed pipe: stderr {pipe.stderr!r}")
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([BINARY, paths["koi8"]], stdout=full, stderr=subprocess.PIPE, timeout=120)
        if result.returncode != 2 or not result.stderr.startswith(b"cyrdecode: ") or result.stderr.count(b"\n") != 1:
            failures += 1
            print(f"FAIL /dev/full: status {result.returncode}, stderr {result.stderr!r}")
    return failures


# The default output encoding follows the locale where it is an 8-bit one of
# Russian: locale (made by localedef from the system's sources), arguments,
# input, the output as Python's codecs write it.
LOCALE_CASES = [
    ("ru_RU.KOI8-R", [], KOI8, SENTENCE.encode("koi8_r")),
    ("ru_RU.KOI8-R", [], as_utf8(KOI8), SENTENCE.encode("koi8_r")),
    ("ru_RU.CP1251", [], KOI8, SENTENCE.encode("cp1251")),
    ("ru_RU.KOI8-R", ["--to=utf-8"], KOI8, SENTENCE.encode()),
    ("ru_RU.UTF-8", [], KOI8, SENTENCE.encode()),
    ("C", [], KOI8, SENTENCE.encode()),
]


def run_locale_cases(scratch):
    failures = 0
    folder = os.path.join(scratch, "locales")
    os.mkdir(folder)
    for name in sorted({locale for locale, *_ in LOCALE_CASES if locale != "C"}):
        language, charmap = name.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charmap, os.path.join(folder, name)], check=True,
                       capture_output=True)
    for locale, args, stdin, out in LOCALE_CASES:
        env = dict(os.environ, LOCPATH=folder, LC_ALL=locale)
        result = subprocess.run([BINARY] + args, input=stdin, capture_output=True, env=env, timeout=60)
        if result.returncode != 0 or result.stdout != out or result.stderr != b"":
            failures += 1
            print(f"FAIL under {locale} {args}: status {result.returncode}, stdout {result.stdout[:100]!r}, "
                  f"stderr {result.stderr[:200]!r}")
    return failures


def main():
    with tempfile.TemporaryDirectory() as scratch:
        failures, paths = run_cases(scratch)
        failures += run_stream_cases(paths)
        failures += run_locale_cases(scratch)
    total = len(ALL_CASES) + 2 + len(LOCALE_CASES)
    print(f"{total - failures} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
