#!/usr/bin/env python3
"""Bad input at the edges of cyrdecode: files that hold nothing useful or
cannot be read, closed and full outputs, and input far too long to hold, whose
memory must stay bounded; and a right text, which must come back unchanged.

Usage: bad_input_test.py PATH-TO-CYRDECODE

Each case states its exit status, what standard output must hold (the text
unchanged on a refusal, nothing on an error) and what standard error must say:
one line starting with "cyrdecode: ", naming the fault or the refusal's reason.
Expected texts come from Python's codecs, not from the program's tables.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

BINARY = sys.argv[1]

SENTENCE = "Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.\n"
TOO_FEW_LETTERS = ": refused: too few letters"
NO_SCHEME = ": refused: no scheme accepted"

# The most memory the command may take for input of any length; the text it
# must hold before the decision is small, a long plain start is written at
# once, and the rest goes to a scratch file.
RSS_LIMIT_KIB = 64 * 1024
MIB = 1 << 20
NO_SCRATCH = {"TMPDIR": "/nonexistent"}
LONG_UTF8 = SENTENCE.encode("koi8_r").decode("cp1251").encode() * (12 * MIB // 150)  # held whole by the charset rule


def error_line(*parts):
    """One line naming the program and the fault."""
    def check(err):
        text = err.decode("utf-8", errors="replace")
        return text.startswith("cyrdecode: ") and text.count("\n") == 1 and text.endswith("\n") and \
            all(p in text for p in parts)
    return check




def shell(command):
    """Runs `command` through sh; {bin} and {file} are filled in first."""
    return ["sh", "-c", command]


# name, command line ({bin}, {file} filled in), file contents or None, exit status, stdout, stderr
# A right Russian letter in UTF-8 with characters Windows-1251 lacks, a NUL and
# CR LF line ends: scheme 4 is found and every byte comes back as it was.
RIGHT_LETTER = ("Здравствуйте, Иван Петрович!\r\n\r\nСпасибо за ваше письмо. Мы получили все документы и "
                "передали их в бухгалтерию. Договор будет подписан на следующей неделе, когда вернется "
                "директор. ✓ 中文 😀 — «кавычки» №5 €\0 конец\r\n").encode("utf-8")

def unshare_to_mount():
    """How this machine lets a test mount a small file system of its own, in a
    mount namespace (and, unless root, a user namespace) of its own; None where
    it does not (a chroot can make neither a user namespace nor a private copy
    of a root that is no mount point)."""
    with tempfile.TemporaryDirectory() as where:
        for flags in (["-m"], ["-rm"]):
            probe = subprocess.run(["unshare", *flags, "mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", where],
                                   capture_output=True)
            if probe.returncode == 0:
                return " ".join(flags)
    return None


UNSHARE = unshare_to_mount()

CASES = [
    ("right UTF-8 text comes back byte for byte", ["{bin}", "{file}"], RIGHT_LETTER, 0, RIGHT_LETTER, lambda err: err == b""),
    ("file of NUL bytes", ["{bin}", "{file}"], b"\0" * 100_000, 1, b"\0" * 100_000, error_line(TOO_FEW_LETTERS)),
    ("NUL bytes read as UTF-8", ["{bin}", "-c", "utf-8", "{file}"], b"\0" * 100_000, 1, b"\0" * 100_000,
     error_line(TOO_FEW_LETTERS)),
    ("NUL bytes, --detect", ["{bin}", "-d", "{file}"], b"\0" * 40_000, 1,
     b"refused: too few letters (at least 3 letters a word and 1 letter in 8 bytes of the sample are needed); "
     b"the text has no 8-bit character, as if the 8th bit of its letters was stripped on the way\n",
     error_line(TOO_FEW_LETTERS)),
    ("a file whose reading fails", ["{bin}", "/proc/self/mem"], None, 2, b"",
     error_line("/proc/self/mem: Input/output error")),
    ("standard input closed", shell('exec "{bin}" <&-'), None, 2, b"",
     error_line("standard input: Bad file descriptor")),
    ("standard output closed", shell('exec "{bin}" "{file}" >&-'), SENTENCE.encode("koi8_r"), 2, b"",
     error_line("standard output: Bad file descriptor")),
    ("a long text refused is written out unchanged", ["{bin}", "{file}"],
     b"plain text line\n" * (20 * MIB // 16) + "щфх жщц фхщ цжф".encode("cp1251"), 1,
     b"plain text line\n" * (20 * MIB // 16) + "щфх жщц фхщ цжф".encode("cp1251"), error_line(NO_SCHEME)),
    ("a refusal is not hidden by a full output", shell('exec "{bin}" -c cp1251 "{file}" >/dev/full'),
     "щфх жщц фхщ цжф".encode("cp1251"), 2, b"",
     lambda err: err.count(b"\n") == 2 and NO_SCHEME.encode() + b"\n" in err and err.endswith(b"No space left on device\n")),
    ("long output to a full device: one line", shell('exec "{bin}" "{file}" >/dev/full'),
     SENTENCE.encode("koi8_r") * 50_000, 2, b"", error_line("standard output: No space left on device")),
    ("help to a full device: one line", shell('exec "{bin}" --help >/dev/full'),
     None, 2, b"", error_line("standard output: No space left on device")),
    ("a file-size limit on standard output: one line", shell('ulimit -f 1; exec "{bin}" "{file}" >"{file}.out"'),
     SENTENCE.encode("koi8_r") * 50_000, 2, b"", error_line("standard output: File too large")),
    # Long input from a pipe is held in a scratch file in TMPDIR, which the
    # error names; a regular FILE is read again instead.
    ("the scratch file goes to TMPDIR", shell('cat "{file}" | TMPDIR=/nonexistent "{bin}"'), LONG_UTF8, 2, b"",
     error_line("standard input: scratch folder '/nonexistent': No such file or directory")),
    ("a TMPDIR that is no folder is named", shell('cat "{file}" | TMPDIR="{file}" "{bin}"'), LONG_UTF8, 2, b"",
     lambda err: error_line("scratch folder '", "': Not a directory")(err)),
    # A plain start needs no scratch file: it is written at once.
    ("a plain start needs no scratch file", shell('cat "{file}" | TMPDIR=/nonexistent "{bin}"'),
     b"plain text line\n" * (12 * MIB // 16) + SENTENCE.encode("koi8_r"), 0,
     b"plain text line\n" * (12 * MIB // 16) + SENTENCE.encode(), lambda err: err == b""),
    ("a regular FILE needs no scratch file", shell('TMPDIR=/nonexistent exec "{bin}" -d "{file}"'),
     b"plain text line\n" * (12 * MIB // 16) + SENTENCE.encode("koi8_r"), 0, b"koi8r-as-cp1251\tKOI8-R shown as Windows-1251, every character\n",
     lambda err: err == b""),
    # It would read its own output back and grow the file until the disk is full.
    ("input file is output file", shell('exec "{bin}" "{file}" >>"{file}"'), SENTENCE.encode("koi8_r"), 2, b"",
     error_line(": input file is output file")),
    ("input file is output file, on standard input", shell('exec "{bin}" <"{file}" >>"{file}"'),
     SENTENCE.encode("koi8_r"), 2, b"", error_line("standard input: input file is output file")),
]
# A full TMPDIR (a small file system of its own) is an error, never a file growing without end.
if UNSHARE:
    CASES.append(("a full TMPDIR is an error",
                  shell(f'mkdir "{{file}}.tmp" && exec unshare {UNSHARE} sh -c \'mount -t tmpfs -o size=4m tmpfs '
                        '"{file}.tmp" && cat "{file}" | TMPDIR="{file}.tmp" "{bin}"\''),
                  LONG_UTF8, 2, b"", error_line(".tmp': No space left on device")))
else:
    print("skipped: a full TMPDIR, since no small file system can be mounted here")


def run_cases(scratch):
    failures = 0
    for number, (name, argv, contents, status, out, err) in enumerate(CASES):
        path = os.path.join(scratch, f"case{number}")
        if contents is not None:
            with open(path, "wb") as f:
                f.write(contents)
        command = [a.format(bin=BINARY, file=path) for a in argv]
        result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        untouched = contents is None or open(path, "rb").read() == contents
        if result.returncode == status and result.stdout == out and err(result.stderr) and untouched:
            continue
        failures += 1
        print(f"FAIL {name}: {command}\n  status {result.returncode} (expected {status})\n"
              f"  stdout {result.stdout[:200]!r}\n  stderr {result.stderr[:300]!r}\n  file untouched: {untouched}")
    return failures


def unreadable_file(scratch):
    """A file without read permission. The superuser reads any file, so as the
    superuser the command runs as the unprivileged user "nobody"."""
    path = os.path.join(scratch, "unreadable")
    with open(path, "wb") as f:
        f.write(SENTENCE.encode("koi8_r"))
    os.chmod(path, 0)
    os.chmod(scratch, 0o755)
    as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
    result = subprocess.run(as_user + [BINARY, path], capture_output=True, timeout=600)
    if result.returncode == 2 and result.stdout == b"" and error_line("Permission denied")(result.stderr):
        return 0
    print(f"FAIL file without read permission: status {result.returncode}, stderr {result.stderr[:300]!r}")
    return 1


def closed_pipe(scratch):
    """A reader that stops early: with the usual SIGPIPE the command ends by it,
    silently; where SIGPIPE is ignored (the command inherits that), the lost
    output is a failure, said in one line."""
    path = os.path.join(scratch, "long")
    with open(path, "wb") as f:
        f.write(SENTENCE.encode("koi8_r") * 50_000)
    failures = 0
    # SIGPIPE as usual (restored for the child), or ignored as this Python has it
    for usual, status, err_ok in ((True, -13, lambda err: err == b""),
                                  (False, 2, error_line("standard output: Broken pipe"))):
        process = subprocess.Popen([BINARY, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   restore_signals=usual)
        process.stdout.read(1)
        process.stdout.close()
        err = process.stderr.read()
        process.wait(timeout=600)
        if process.returncode != status or not err_ok(err):
            failures += 1
            print(f"FAIL closed pipe (SIGPIPE {'usual' if usual else 'ignored'}): "
                  f"status {process.returncode}, stderr {err[:300]!r}")
    return failures


def streamed(name, head, unit, count, expected_head, expected_unit, args, scratch, status=0, err_check=None,
             env=None):
    """Pipes head + unit * count into the command and compares its output piece
    by piece with expected_head + expected_unit * count, holding neither whole.
    GNU time reports the command's peak memory: a child of this script would
    count this script's own memory, which it shares until it starts the command."""
    peak_file = os.path.join(scratch, "peak")
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file, BINARY] + args,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, **(env or {})))
    started = time.monotonic()

    def feed():
        try:
            process.stdin.write(head)
            for _ in range(count):
                process.stdin.write(unit)
        except BrokenPipeError:
            pass
        finally:
            process.stdin.close()

    writer = threading.Thread(target=feed)
    writer.start()
    same = process.stdout.read(len(expected_head)) == expected_head
    block = expected_unit * max(1, MIB // len(expected_unit))
    left = len(expected_unit) * count
    while same and left > 0:
        want = block if left >= len(block) else block[:left]
        same = process.stdout.read(len(want)) == want
        left -= len(want)
    same = same and process.stdout.read(1) == b""
    process.stdout.close()
    writer.join()
    err = process.stderr.read()
    process.wait(timeout=600)
    seconds = time.monotonic() - started
    with open(peak_file) as f:
        peak_kib = int(f.read().split()[-1])
    total = (len(head) + len(unit) * count) / MIB
    print(f"{name}: {total:.0f} MiB in {seconds:.1f} s, peak memory {peak_kib / 1024:.1f} MiB")
    if process.returncode == status and same and (err_check(err) if err_check else err == b"") and \
            peak_kib < RSS_LIMIT_KIB:
        return 0
    print(f"FAIL {name}: status {process.returncode}, output {'as expected' if same else 'differs'}, "
          f"peak memory {peak_kib} KiB (limit {RSS_LIMIT_KIB}), stderr {err[:300]!r}")
    return 1


def long_inputs(scratch):
    unit = SENTENCE * 1000
    koi8, right = unit.encode("koi8_r"), unit.encode()
    shown = unit.encode("koi8_r").decode("cp1251")  # KOI8-R as a UTF-8 mail reader shows it
    plain = b"plain text line\n" * 4096
    return (
        # KOI8-R read as Windows-1251, 1 GiB: once the scheme is known nothing more is held.
        streamed("1 GiB of KOI8-R from a pipe", b"", koi8, (1 << 30) // len(koi8) + 1, b"", right, [], scratch),
        # The same letter shown as UTF-8: the charset rule looks ahead, then streams.
        streamed("256 MiB of UTF-8 from a pipe", b"", shown.encode(), (256 * MIB) // len(shown.encode()) + 1,
                 b"", unit.encode(), [], scratch),
        # Plain text before the first Russian letter is written at once.
        streamed("128 MiB plain prefix from a pipe", plain * (128 * MIB // len(plain)), koi8, 4,
                 plain * (128 * MIB // len(plain)), right, [], scratch),
        # An endless plain stream goes through in constant memory, and holds
        # nothing in a scratch file (there is no TMPDIR): text, and NUL bytes
        # (refused for want of letters).
        streamed("512 MiB of plain text from a pipe", b"", plain, 512 * MIB // len(plain), b"", plain, [], scratch,
                 env=NO_SCRATCH),
        streamed("512 MiB of NUL bytes from a pipe", b"", b"\0" * MIB, 512, b"", b"\0" * MIB, [], scratch, 1,
                 error_line(TOO_FEW_LETTERS), env=NO_SCRATCH),
    )


def plain_start_at_once():
    """A plain start comes out while its input is still open: a reader of a
    pipe sees it before the writer goes on (the writer waits for it, and gives
    up waiting only after a minute, which then fails the case)."""
    process = subprocess.Popen([BINARY], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    start = b"plain text line\n" * (MIB // 16)
    released, late = threading.Event(), []

    def feed():
        process.stdin.write(start)
        process.stdin.flush()
        if not released.wait(timeout=60):
            late.append(True)
        process.stdin.write(SENTENCE.encode("koi8_r"))
        process.stdin.close()

    writer = threading.Thread(target=feed)
    writer.start()
    # The end of the start is held back for the decision; what comes before it comes now.
    got = process.stdout.read(MIB // 2)
    released.set()
    rest = process.stdout.read()
    writer.join()
    process.wait(timeout=60)
    early = not late and got == start[:MIB // 2]
    whole = got + rest == start + SENTENCE.encode()
    if early and whole and process.returncode == 0:
        return 0
    print(f"FAIL a plain start is written at once: early {early}, whole {whole}, status {process.returncode}")
    return 1


def main():
    with tempfile.TemporaryDirectory() as scratch:
        failures = run_cases(scratch)
        failures += unreadable_file(scratch)
        failures += closed_pipe(scratch)
        failures += sum(long_inputs(scratch))
        failures += plain_start_at_once()
    total = len(CASES) + 9
    print(f"{total - failures} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
