#!/usr/bin/env python3
"""The examples of the README's command-line section, run against the built
binary: each "$ " line of its sh blocks is run by bash in a scratch folder that
holds the letters the examples name, with cyrdecode first on the PATH, and
what it writes (standard output and standard error, as a terminal shows them)
must be the lines that follow it, so that the README and the binary cannot
drift apart.

Usage: readme_test.py PATH-TO-CYRDECODE PATH-TO-README
"""
import os
import subprocess
import sys
import tempfile

BINARY, README = sys.argv[1], sys.argv[2]

LETTER = ("Здравствуйте, Иван Петрович! Спасибо за ваше письмо, которое пришло вчера вечером. "
          "Документы пришлем на следующей неделе.\n")
REPLY = "Добрый день! Мы получили ваш ответ и готовы встретиться в пятницу в десять часов утра.\n"
# The letters as they arrived: in KOI8-R and in CP866, written by Python's codecs.
FIXTURES = {"letter.txt": LETTER.encode("koi8_r"), "reply.txt": REPLY.encode("cp866")}


def section(text):
    """The command-line section: from its heading to the next one of its level."""
    start = text.index("\n## The command-line tool\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end >= 0 else len(text)]


def examples(text):
    """(command, expected output) for each "$ " line of the sh blocks."""
    found, in_block, command, output = [], False, None, []
    for line in section(text).split("\n"):
        if line.startswith("```"):
            if in_block and command is not None:
                found.append((command, output))
            in_block, command, output = line == "```sh" and not in_block, None, []
            continue
        if not in_block:
            continue
        if line.startswith("$ "):
            if command is not None:
                found.append((command, output))
            command, output = line[2:], []
        elif command is not None:
            output.append(line)
    return found


def main():
    with open(README, encoding="utf-8") as f:
        cases = examples(f.read())
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, data in FIXTURES.items():
            with open(os.path.join(scratch, name), "wb") as f:
                f.write(data)
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(BINARY)) + os.pathsep + os.environ["PATH"],
                   LC_ALL="C.UTF-8")
        for command, expected in cases:
            result = subprocess.run(["bash", "-c", command], cwd=scratch, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=60)
            got = result.stdout.decode("utf-8", errors="replace").split("\n")
            if got[-1] == "":
                got.pop()
            if got != expected:
                failures += 1
                print(f"FAIL $ {command}\n  expected: {expected}\n  got:      {got}")
    print(f"{len(cases) - failures} of {len(cases)} examples of the README give what it shows")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
