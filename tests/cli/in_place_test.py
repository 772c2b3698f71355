#!/usr/bin/env python3
"""In-place repair with cyrdecode -i: each FILE is either wholly the old or
wholly the new one at every moment, a refused or failed FILE is left exactly as
it was, and no temporary file stays behind.

Usage: in_place_test.py PATH-TO-CYRDECODE

Expected texts come from Python's codecs, not from the program's tables.
"""
import os
import random
import re
import signal
import stat
import subprocess
import sys
import tempfile
import time

BINARY = sys.argv[1]

SENTENCE = "Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.\n"
KOI8 = SENTENCE.encode("koi8_r")                                # read as Windows-1251: scheme 3
KOI8_SHOWN = SENTENCE.encode("koi8_r").decode("cp1251").encode()  # the same as a UTF-8 mail reader shows it
RIGHT = SENTENCE.encode()  # the repair, in the output encoding: UTF-8 by default
REFUSED = "щфх жщц фхщ цжф".encode()
REFUSAL = ": refused: no scheme accepted\n"
KEPT = (SENTENCE.rstrip("\n") + " 🙂\n").encode()
LEFT_AS_IT_WAS = "; the file is left as it was\n"
TEMPORARY_PREFIX = ".cyrdecode-"
OLD_TIME = 978307200  # 2001-01-01: a modification time the run cannot give by chance

UNCHANGED = object()  # the file's bytes and modification time as they were


def link(target):
    return ("link", target)


def fifo():
    return ("fifo",)


def folder():
    return ("folder",)


def contains(*parts):
    return lambda err: all(p.encode() in err for p in parts)


def nothing(err):
    return err == b""


# name, files to make ({name: bytes, or a link, fifo or folder}), arguments ({name} is the file's path),
# exit status, what the files hold afterwards (bytes, or UNCHANGED), standard error
CASES = [
    ("a decoded file is replaced", {"a": KOI8}, ["-i", "{a}"], 0, {"a": RIGHT}, nothing),
    ("UTF-8 stays UTF-8", {"a": KOI8_SHOWN}, ["--in-place", "{a}"], 0, {"a": SENTENCE.encode()}, nothing),
    ("UTF-16 with its mark becomes UTF-8", {"a": "\ufeff".encode("utf-16-le") + KOI8_SHOWN.decode().encode("utf-16-le")},
     ["-i", "{a}"], 0, {"a": SENTENCE.encode()}, nothing),
    ("a refused file is left untouched", {"r": REFUSED}, ["-i", "{r}"], 1, {"r": UNCHANGED}, contains(REFUSAL)),
    ("--to writes the repair in its encoding", {"a": KOI8_SHOWN}, ["-i", "--to=koi8-r", "{a}"], 0,
     {"a": KOI8}, nothing),
    ("KOI8-R in, Windows-1251 out", {"a": KOI8}, ["-i", "-t", "windows-1251", "{a}"], 0,
     {"a": SENTENCE.encode("cp1251")}, nothing),
    ("a kept file is left untouched whatever --to says", {"k": KEPT}, ["-i", "--to=koi8-r", "{k}"], 0,
     {"k": UNCHANGED}, nothing),
    ("--in-place=SUFFIX keeps the original", {"a": KOI8}, ["--in-place=.orig", "{a}"], 0,
     {"a": RIGHT, "a.orig": KOI8}, nothing),
    ("-iSUFFIX keeps the original", {"a": KOI8}, ["-i.bak", "{a}"], 0, {"a": RIGHT, "a.bak": KOI8}, nothing),
    ("an older copy is replaced", {"a": KOI8, "a~": b"older"}, ["-i~", "{a}"], 0, {"a": RIGHT, "a~": KOI8}, nothing),
    ("a kept file is left untouched", {"k": KEPT}, ["-i", "{k}"], 0, {"k": UNCHANGED}, nothing),
    ("a kept file gets no copy", {"k": KEPT}, ["-i.orig", "{k}"], 0, {"k": UNCHANGED}, nothing),
    ("a refused file gets no copy", {"r": REFUSED}, ["-i.orig", "{r}"], 1, {"r": UNCHANGED}, contains(REFUSAL)),
    ("mixed outcomes: the worst status, each file on its own", {"a": KOI8, "r": REFUSED, "b": KOI8_SHOWN},
     ["-i", "{a}", "{r}", "{missing}", "{b}"], 2, {"a": RIGHT, "r": UNCHANGED, "b": SENTENCE.encode()},
     contains(REFUSAL, "missing: No such file or directory\n")),
    ("a symbolic link is followed and stays a link", {"real": KOI8, "link": link("real")}, ["-i", "{link}"], 0,
     {"real": RIGHT}, nothing),
    ("a folder is not a regular file", {"d": folder()}, ["-i", "{d}"], 2, {},
     contains("d: not a regular file\n")),
    ("a FIFO is not a regular file", {"p": fifo()}, ["-i", "{p}"], 2, {}, contains("p: not a regular file")),
    ("invalid UTF-8 under --charset=utf-8 leaves the file", {"u": KOI8_SHOWN + b"\xff"}, ["-i", "-c", "utf-8", "{u}"],
     2, {"u": UNCHANGED}, contains("u: invalid UTF-8 at byte offset", LEFT_AS_IT_WAS)),
    ("--scheme on an empty file", {"e": b""}, ["-i", "-s", "3", "{e}"], 0, {"e": b""}, nothing),
    # "-i .orig FILE" would replace FILE without the copy its user meant: nothing is touched.
    ("a suffix given apart from -i", {"a": KOI8}, ["-i", ".orig", "{a}"], 2, {"a": UNCHANGED},
     contains(".orig: no such file; a suffix of --in-place is attached to it: -i.orig or --in-place=.orig\n")),
    ("a suffix given apart from --in-place", {"a": KOI8}, ["--in-place", "~", "{a}"], 2, {"a": UNCHANGED},
     contains("~: no such file; a suffix")),
]


def run_shell(command, where):
    return subprocess.run(["sh", "-c", command], cwd=where, capture_output=True, timeout=120)


def descriptors_and_limits(scratch):
    """Names that reach a file through an open descriptor are not replaced (the
    file behind standard input would be rewritten), and a file-size limit is a
    failure that leaves the file as it was."""
    where = os.path.join(scratch, "descriptors")
    os.mkdir(where)
    big = KOI8 * (64 * 1024 // len(KOI8))
    # name, files, shell command ({bin} and the files' paths filled in), status, afterwards, standard error
    cases = [
        ("-i /dev/stdin", {"victim": KOI8}, '"{bin}" -i /dev/stdin <"{victim}"', 2, {"victim": UNCHANGED},
         contains("/dev/stdin: not replaced: the name reaches a file through an open descriptor")),
        ("-i /dev/fd/3", {"victim": KOI8}, '"{bin}" -i /dev/fd/3 3<"{victim}"', 2, {"victim": UNCHANGED},
         contains("/dev/fd/3: not replaced")),
        ("-i /proc/self/fd/0", {"victim": KOI8}, '"{bin}" -i /proc/self/fd/0 <"{victim}"', 2, {"victim": UNCHANGED},
         contains("/proc/self/fd/0: not replaced")),
        ("a link to /dev/stdin", {"victim": KOI8, "l": link("/dev/stdin")}, '"{bin}" -i "{l}" <"{victim}"', 2,
         {"victim": UNCHANGED}, contains("l: not replaced")),
        ("a file-size limit", {"a": big}, 'ulimit -f 16; exec "{bin}" -i "{a}"', 2, {"a": UNCHANGED},
         contains("a: File too large" + LEFT_AS_IT_WAS)),
    ]
    failures = 0
    for number, (name, files, command, status, after, err) in enumerate(cases):
        case = os.path.join(where, f"case{number}")
        os.mkdir(case)
        paths = make_files(case, files)
        result = run_shell(command.format(bin=BINARY, **paths), case)
        problems = check_files(case, files, after, paths)
        if result.returncode != status:
            problems.append(f"status {result.returncode} (expected {status})")
        if not err(result.stderr):
            problems.append(f"stderr {result.stderr[:400]!r}")
        if problems:
            failures += 1
            print(f"FAIL {name}: {command}\n  " + "\n  ".join(problems))
    return failures, len(cases)


def make_files(where, files):
    paths = {name: os.path.join(where, name) for name in files}
    paths["missing"] = os.path.join(where, "missing")
    for name, contents in files.items():
        path = paths[name]
        if isinstance(contents, bytes):
            with open(path, "wb") as f:
                f.write(contents)
            os.chmod(path, 0o640)
            os.utime(path, (OLD_TIME, OLD_TIME))
        elif contents[0] == "link":
            os.symlink(contents[1], path)
        elif contents[0] == "fifo":
            os.mkfifo(path)
        else:
            os.mkdir(path)
    if os.geteuid() == 0:
        for name, contents in files.items():
            if isinstance(contents, bytes):
                os.chown(paths[name], 65534, 65534)  # an owner the run must keep
    return paths


def left_over(where):
    return [name for name in os.listdir(where) if name.startswith(TEMPORARY_PREFIX)]


def check_files(where, files, after, paths):
    """The problems found with the files after a run, as text."""
    problems = []
    for name, expected in after.items():
        path = paths.get(name, os.path.join(where, name))
        with open(path, "rb") as f:
            data = f.read()
        st = os.stat(path)
        if expected is UNCHANGED:
            if data != files[name] or st.st_mtime != OLD_TIME:
                problems.append(f"{name} changed (mtime {st.st_mtime})")
            continue
        if data != expected:
            problems.append(f"{name} holds {data[:80]!r}")
        if stat.S_IMODE(st.st_mode) != 0o640 or (os.geteuid() == 0 and (st.st_uid, st.st_gid) != (65534, 65534)):
            problems.append(f"{name}: mode {oct(st.st_mode)}, owner {st.st_uid}:{st.st_gid} not kept")
    for name, contents in files.items():
        if isinstance(contents, tuple) and contents[0] == "link" and not os.path.islink(paths[name]):
            problems.append(f"{name} is no longer a symbolic link")
    if left_over(where):
        problems.append(f"temporary files left: {left_over(where)}")
    return problems


def run_cases(scratch):
    failures = 0
    for number, (name, files, args, status, after, err) in enumerate(CASES):
        where = os.path.join(scratch, f"case{number}")
        os.mkdir(where)
        paths = make_files(where, files)
        argv = [BINARY] + [a.format(**paths) for a in args]
        result = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        problems = check_files(where, files, after, paths)
        if result.returncode != status:
            problems.append(f"status {result.returncode} (expected {status})")
        if result.stdout != b"":
            problems.append(f"stdout {result.stdout[:200]!r}")
        if not err(result.stderr):
            problems.append(f"stderr {result.stderr[:400]!r}")
        if problems:
            failures += 1
            print(f"FAIL {name}: {argv[1:]}\n  " + "\n  ".join(problems))
    return failures


def full_file_system(scratch):
    """A file system too small for the repair beside the original: the original
    stays whole, and the command says so."""
    where = os.path.join(scratch, "small")
    os.mkdir(where)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", where], capture_output=True)
    if mounted.returncode != 0:
        print(f"full file system: skipped, a tmpfs cannot be mounted here ({mounted.stderr.decode().strip()})")
        return 0
    try:
        files = {"letter": KOI8 * (160_000 // len(KOI8))}
        paths = make_files(where, files)
        result = subprocess.run([BINARY, "-i", paths["letter"]], capture_output=True, timeout=120)
        problems = check_files(where, files, {"letter": UNCHANGED}, paths)
        if result.returncode != 2 or not contains("letter: No space left on device" + LEFT_AS_IT_WAS)(result.stderr):
            problems.append(f"status {result.returncode}, stderr {result.stderr[:300]!r}")
    finally:
        subprocess.run(["umount", where], check=True)
    if problems:
        print("FAIL full file system:\n  " + "\n  ".join(problems))
    return 1 if problems else 0


def killed_runs(scratch):
    """kill -9 at random moments of a run over many files: every file is then
    either wholly old or wholly new. Then SIGTERM, after which no temporary
    file is left, and a whole run, after which none is left either."""
    where = os.path.join(scratch, "many")
    os.mkdir(where)
    count = 200
    old = [KOI8 * (20 + i % 50) for i in range(count)]
    new = [RIGHT * (20 + i % 50) for i in range(count)]
    paths = [os.path.join(where, f"letter{i:03}") for i in range(count)]

    def reset():
        for name in left_over(where):
            os.unlink(os.path.join(where, name))
        for path, data in zip(paths, old):
            with open(path, "wb") as f:
                f.write(data)

    def run(kill_after, how):
        reset()
        process = subprocess.Popen([BINARY, "-i"] + paths, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(kill_after)
        process.send_signal(how)
        process.wait(timeout=120)
        states = []
        for path, before, after in zip(paths, old, new):
            with open(path, "rb") as f:
                data = f.read()
            states.append("old" if data == before else "new" if data == after else "torn")
        return states

    reset()
    started = time.monotonic()
    whole = subprocess.run([BINARY, "-i"] + paths, capture_output=True, timeout=120)
    seconds = time.monotonic() - started
    problems = []
    if whole.returncode != 0 or any(open(p, "rb").read() != n for p, n in zip(paths, new)) or left_over(where):
        problems.append(f"a whole run: status {whole.returncode}, left over {left_over(where)}")
    chance = random.Random(14)
    moments = sorted(chance.uniform(0, seconds) for _ in range(20))
    replaced = []
    for moment in moments:
        states = run(moment, signal.SIGKILL)
        replaced.append(states.count("new"))
        if "torn" in states:
            problems.append(f"kill -9 after {moment:.3f} s: file {states.index('torn')} is neither old nor new")
    # Every signal that ends the command by default and can be caught.
    ending = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
              signal.SIGALRM, signal.SIGPIPE, signal.SIGXCPU, signal.SIGVTALRM, signal.SIGPROF]
    for number, how in enumerate(ending):
        moment = moments[(5 * number) % len(moments)]
        states = run(moment, how)
        if "torn" in states or left_over(where):
            problems.append(f"{how.name} after {moment:.3f} s: torn {states.count('torn')}, left over {left_over(where)}")
    print(f"in-place over {count} files: {seconds:.2f} s; killed at 20 moments, files already replaced: {replaced}")
    if problems:
        print("FAIL killed runs:\n  " + "\n  ".join(problems))
    return 1 if problems else 0


SYSCALL = re.compile(r"^\d+ +(\w+)\((.*)\) += (-?\d+)")


def traced_calls(log):
    """Each call that strace recorded in `log`: its name, its arguments, its
    result, and the path its first argument names where that is a descriptor
    opened since (else '')."""
    descriptors = {}
    with open(log) as f:
        for line in f:
            match = SYSCALL.match(line)
            if not match:
                continue
            call, arguments, result = match.group(1), match.group(2), int(match.group(3))
            first = arguments.split(",")[0]
            named = descriptors.get(int(first), "") if first.isdigit() else ""
            if call in ("openat", "open") and result >= 0:
                descriptors[result] = arguments.split('"')[1]
            elif call == "close" and first.isdigit():
                descriptors.pop(int(first), None)
            yield call, arguments, result, named


def durable_order(scratch):
    """The calls of one replacement, recorded by strace: the repair is written to
    the temporary file, flushed to the disk, renamed over the original, and then
    the folder is flushed, in that order; only then is the new name sure to
    survive a power cut."""
    where = os.path.join(scratch, "durable")
    os.mkdir(where)
    target = os.path.join(where, "letter")
    with open(target, "wb") as f:
        f.write(KOI8 * 2000)
    log = os.path.join(scratch, "durable.log")
    subprocess.run(["strace", "-f", "-o", log, "-e", "trace=openat,open,close,write,fsync,fdatasync,rename,renameat,renameat2",
                    BINARY, "-i", target], check=True, capture_output=True, timeout=120,
                   # A sanitized build's leak check cannot run under ptrace.
                   env=dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"))
    events = []
    for call, arguments, result, named in traced_calls(log):
        if call in ("write", "fsync", "fdatasync"):
            kind = "folder" if named.rstrip("/") == where else "temporary" if TEMPORARY_PREFIX in named else None
            if kind:
                events.append(("flush" if call != "write" else "write", kind))
        elif call.startswith("rename") and TEMPORARY_PREFIX in arguments and result == 0:
            events.append(("rename", "temporary"))
    # The writes to the temporary file, one flush of it, the rename, the folder's flush.
    order = [e for i, e in enumerate(events) if e != ("write", "temporary") or events[i - 1:i] != [e]]
    expected = [("write", "temporary"), ("flush", "temporary"), ("rename", "temporary"), ("flush", "folder")]
    with open(target, "rb") as f:
        replaced = f.read() == RIGHT * 2000
    if order == expected and replaced:
        return 0
    print(f"FAIL the replacement is durable: calls {order} (expected {expected}), replaced {replaced}")
    return 1


def bytes_read(log, path):
    """How many bytes the calls that strace recorded in `log` read from `path`."""
    return sum(result for call, _, result, named in traced_calls(log)
               if call in ("read", "pread64") and result > 0 and named == path)


def read_once(scratch):
    """A file the plan reads whole (up to 4 MiB) is read from the disk once, for
    the charset rule, the plan and the repair alike, written out or in place."""
    target = os.path.join(scratch, "read once")
    failures = 0
    for args in ([], ["-i"]):
        with open(target, "wb") as f:
            f.write(KOI8 * 20000)
        size = os.path.getsize(target)
        log = os.path.join(scratch, "read-once.log")
        subprocess.run(["strace", "-f", "-o", log, "-e", "trace=openat,open,close,read,pread64", BINARY, *args, target],
                       check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"))
        read = bytes_read(log, target)
        if read != size:
            print(f"FAIL a file of {size} bytes is read once ({' '.join(args) or 'to standard output'}): {read} bytes read")
            failures += 1
    return failures


def main():
    with tempfile.TemporaryDirectory() as scratch:
        failures = run_cases(scratch)
        failures += durable_order(scratch)
        failures += read_once(scratch)
        failures += full_file_system(scratch)
        failures += killed_runs(scratch)
        failed, count = descriptors_and_limits(scratch)
        failures += failed
    total = len(CASES) + 5 + count
    print(f"{total - failures} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
