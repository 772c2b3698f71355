#!/usr/bin/env python3
"""Writes the accuracy floor test's samples (made in the build folder, so
that none of the corpus is kept in the repository): fixed samples of every kind the accuracy
benchmark measures (bench/accuracy/run.py and kinds.py), cut from the Russian
text that tools/setup.sh installs and garbled with Python's codecs, for the
accuracy floor test. When kinds.py gains a kind, give the kind its row in
accuracy_floor_test.cpp; a kind added at the end leaves the samples of the
others as they were, since each kind's seed is its place.

  python3 tests/engine/make_accuracy_samples.py OUTPUT [--per-cell N] [--seed N]

The file holds a section per kind and length: a line "= KIND<TAB>WORDS", then
one line per sample, "GARBLED<TAB>EXPECTED" in UTF-8, with the backslash, tab,
line ends and other control characters escaped (\\\\, \\t, \\n, \\r, \\xHH) and a
leading '#' or '=' written as \\x23 or \\x3d. An empty EXPECTED means the text
must come back as it is.
"""

import argparse
import functools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench", "accuracy"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import run  # noqa: E402
import russian_text  # noqa: E402

# The shortest length the figures count from, and the longest; the longer
# samples are fewer, to keep the file small.
run.LENGTHS = (5, 30)
# Each corpus is read once, not once for every kind.
run.windows = functools.lru_cache(maxsize=None)(run.windows)
SCHEME_KINDS = {run.scheme_kind(s) for s in (*run.CHAINS, run.SMALL_LETTERS)}


def quota(kind, words, per_cell):
    if words == 5:
        return per_cell
    return per_cell // 4 if kind in SCHEME_KINDS else per_cell // 12
CORPUS = "gimp-help-ru"
NAMED_ESCAPES = {"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}


def escaped(text):
    out = "".join(NAMED_ESCAPES.get(c, f"\\x{ord(c):02x}" if ord(c) < 0x20 or c == "\x7f" else c) for c in text)
    return f"\\x{ord(out[0]):02x}" + out[1:] if out[:1] in ("#", "=") else out


def sections(per_cell, seed):
    """(kind, words) -> [(garbled, expected)], in the benchmark's order."""
    scheme_samples = run.make_samples(CORPUS, per_cell, seed)
    out = {}
    for kind, words, garbled, expected in run.decision_samples(CORPUS, per_cell, seed, scheme_samples):
        out.setdefault((kind, words), []).append((garbled, expected))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output")
    parser.add_argument("--per-cell", type=int, default=100, help="samples per kind at 5 words")
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    version = russian_text.package_version(CORPUS)
    if version is None:
        sys.exit(f"{CORPUS} is not installed (tools/setup.sh installs it)")
    versions = ", ".join(f"{p} {russian_text.package_version(p)}"
                         for p in dict.fromkeys(p for _, p, _ in run.NEGATIVES if p is not None))
    lines = [f"# Made by tests/engine/make_accuracy_samples.py --per-cell {args.per_cell} --seed {args.seed}"
             f" from Debian {CORPUS} {version}, {versions}; do not edit.\n"]
    for (kind, words), pairs in sections(args.per_cell, args.seed).items():
        lines.append(f"= {kind}\t{words}\n")
        for garbled, expected in pairs[:quota(kind, words, args.per_cell)]:
            lines.append(f"{escaped(garbled)}\t{'' if expected == garbled else escaped(expected)}\n")
    text = "".join(lines)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
