#!/usr/bin/env python3
"""The plan's work beside the one decision's on the benchmark letter, in
instructions counted by perf (user space), which a loaded machine does not
disturb as it does the time: a run of RUNS plans less a run of one, a plan.

  python3 bench/plan_ratio.py [--build DIR] [--runs N]
"""

import argparse
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def instructions(program, mode, length, runs):
    out = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", program, mode, str(length), str(runs)],
                         capture_output=True, text=True, check=True).stderr
    return int(out.strip().splitlines()[-1].split(",")[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--runs", type=int, default=41)
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "cyr_plan_work")
    print("| letter of ten paragraphs | one decision (instructions) | plan, one mix-up | plan, two mix-ups in turn |")
    print("|---|---|---|---|")
    for length in (4096, 32768):
        work = {m: (instructions(program, m, length, args.runs) - instructions(program, m, length, 1)) / (args.runs - 1)
                for m in ("decide", "one", "two")}
        print(f"| {length} bytes | {work['decide'] / 1e6:.2f} M | {work['one'] / work['decide']:.2f}x "
              f"| {work['two'] / work['decide']:.2f}x |")


if __name__ == "__main__":
    main()
