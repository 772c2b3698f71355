#!/usr/bin/env python3
"""Accuracy of the plan of parts on letters of several parts (letters.py), made
from Russian prose of a Debian package (gimp-help-ru by default), beside the
one decision over the whole letter. A letter counts only when it comes back
byte for byte.

  python3 bench/accuracy/plan_run.py [--build DIR] [--letters N] [--corpus PACKAGE] [--seed N]

It prints a Markdown table. It is a measurement, not a test: nothing fails.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, HERE)
import letters  # noqa: E402
import russian_text  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--letters", type=int, default=200)
    parser.add_argument("--corpus", default="gimp-help-ru")
    parser.add_argument("--seed", type=int, default=18)
    args = parser.parse_args()
    paragraphs = [" ".join(p.split()) for _, ps in russian_text.documents(args.corpus) for p in ps]
    made = letters.letters(paragraphs, args.letters, args.seed)
    lines = "".join(f"{g.encode().hex()} {e.encode().hex()}\n" for _, g, e in made)
    program = os.path.join(args.build, "bench", "accuracy", "cyr_plan_samples")
    out = subprocess.run([program], input=lines, capture_output=True, text=True, check=True).stdout.split("\n")
    tally = {}
    for (kind, _, _), line in zip(made, out):
        plan_ok, parts, single_ok, refused = map(int, line.split())
        t = tally.setdefault(kind, [0, 0, 0, 0, 0, 0])
        t[0] += 1
        t[1] += plan_ok
        t[2] += single_ok
        t[3] += parts
        t[4] += refused
        t[5] += not plan_ok and not refused
    print(f"{args.letters} letters a type from {args.corpus} {russian_text.package_version(args.corpus)}, seed {args.seed}\n")
    print("| letter | plan: exact | exit 0, a part still garbled | refused | one decision: exact | parts a letter |")
    print("|---|---|---|---|---|---|")
    for kind, (n, plan_ok, single_ok, parts, refused, silent) in tally.items():
        share = lambda count: f"{100 * count / n:.1f} %"  # noqa: E731
        print(f"| {kind} | {share(plan_ok)} | {share(silent)} | {share(refused)} | {share(single_ok)} | {parts / n:.1f} |")


if __name__ == "__main__":
    main()
