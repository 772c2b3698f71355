#!/usr/bin/env python3
"""The command's documentation: --help, the manual page and the bash
completion, all made from one option table, agree and read well.

Usage: docs_test.py PATH-TO-CYRDECODE PATH-TO-MANUAL-PAGE PATH-TO-COMPLETION
"""
import os
import re
import subprocess
import sys

BINARY, MANUAL, COMPLETION = sys.argv[1:4]
HELP_WIDTH = 80


def run(argv, **extra):
    return subprocess.run(argv, capture_output=True, timeout=60, **extra)


def rendered_manual():
    """The page as man shows it on an 80-column terminal, without its highlighting."""
    env = dict(os.environ, MANWIDTH=str(HELP_WIDTH), MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
    result = run(["man", "--nj", "--nh", "-l", MANUAL], env=env)
    return result.returncode, re.sub(".\b", "", result.stdout.decode()), result.stderr.decode()


def option_names(help_text):
    return re.findall(r"^  -(\w), --([\w-]+)", help_text, re.M)


def check_help_and_manual():
    problems = []
    help_text = run([BINARY, "--help"]).stdout.decode()
    options = option_names(help_text)
    if len(options) < 8:
        problems.append(f"--help lists {len(options)} options")
    long_lines = [line for line in help_text.splitlines() if len(line) >= HELP_WIDTH]
    if long_lines:
        problems.append(f"--help lines wider than {HELP_WIDTH - 1} columns: {long_lines}")
    warnings = run(["groff", "-man", "-ww", "-z", MANUAL]).stderr.decode()
    if warnings:
        problems.append(f"groff warns: {warnings}")
    status, page, err = rendered_manual()
    if status != 0 or err:
        problems.append(f"man -l: status {status}, {err}")
    for short, name in options:
        if f"-{short}, --{name}" not in page:
            problems.append(f"the manual lacks -{short}, --{name}")
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "READINGS", "ENVIRONMENT", "EXAMPLES"):
        if not re.search(f"^{section}$", page, re.M):
            problems.append(f"the manual lacks the section {section}")
    readings = re.findall(r"^       (\S+)", page.split("\nREADINGS\n")[-1].split("\nENVIRONMENT\n")[0], re.M)
    numbers = [r for r in readings if r.isdigit()]
    if numbers != [str(n) for n in range(1, 18)] or "utf8-as-cp1251" not in readings:
        problems.append(f"the manual's readings: {readings}")
    if "cyrdecode --in-place=.orig *.txt" not in page:
        problems.append("the manual's examples lost their hyphens")
    return problems


# The words typed so far, the last one being completed, and the answers expected.
COMPLETIONS = [
    (["cyrdecode", "--ch"], ["--charset="]),
    (["cyrdecode", "--in"], ["--in-place"]),
    (["cyrdecode", "-c", ""], ["cp1251", "utf-8"]),
    (["cyrdecode", "--charset", "=", "u"], ["utf-8"]),
    (["cyrdecode", "--method", "=", ""], ["decision", "ordered", "ranked"]),
    (["cyrdecode", "--to", "koi"], ["koi8-r", "koi8r"]),
    (["cyrdecode", "-t", "w"], ["windows-1251"]),
    (["cyrdecode", "-s", "1"], ["1"] + [str(n) for n in range(10, 18)]),
    (["cyrdecode", "--scheme", "utf8-as-cp12"], ["utf8-as-cp1251", "utf8-as-cp1251-twice", "utf8-as-cp1252",
                                                "utf8-as-cp1252-twice", "utf8-as-cp1252-then-cp1251",
                                                "utf8-as-cp1252-lossy"]),
    (["cyrdecode", "--in-place", "=", ""], []),
]


def check_completion():
    problems = []
    for words, expected in COMPLETIONS:
        script = (f"source {COMPLETION}\nCOMP_WORDS=({' '.join(repr(w) for w in words)})\n"
                  f"COMP_CWORD={len(words) - 1}\n_cyrdecode 2>/dev/null\nprintf '%s\\n' \"${{COMPREPLY[@]}}\"\n")
        got = run(["bash", "--norc", "-c", script]).stdout.decode().split()
        if got != expected:
            problems.append(f"completing {words}: {got} (expected {expected})")
    return problems


def main():
    problems = check_help_and_manual() + check_completion()
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(problems)} problems found in the help, the manual page and {len(COMPLETIONS)} completions")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
