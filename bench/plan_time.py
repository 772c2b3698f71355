#!/usr/bin/env python3
"""The plan's time beside the one decision's on the benchmark letter: the
least CPU time of each of cyr_bench_speed's repetitions, which a loaded
machine disturbs less than their median of the time that passed.

  python3 bench/plan_time.py [--build DIR] [--repetitions N]
"""

import argparse
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def least_times(program, repetitions):
    out = subprocess.run([program, "--benchmark_filter=Plan|DecideAndRepair", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    least = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[run["time_unit"]]
        name = run["run_name"]
        least[name] = min(least.get(name, float("inf")), run["cpu_time"] * scale)
    return least


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--repetitions", type=int, default=15)
    args = parser.parse_args()
    least = least_times(os.path.join(args.build, "bench", "cyr_bench_speed"), args.repetitions)
    print("| letter of ten paragraphs | one decision (CPU time) | plan, one mix-up | plan, two mix-ups in turn |")
    print("|---|---|---|---|")
    for length in (4096, 32768):
        decide = least[f"BM_DecideAndRepair/{length}"]
        one = least[f"BM_PlanAndRepair/ten_paragraphs_one_mixup/{length}"]
        two = least[f"BM_PlanAndRepair/ten_parts_two_mixups/{length}"]
        print(f"| {length} bytes | {decide:.0f} µs | {one / decide:.2f}x | {two / decide:.2f}x |")


if __name__ == "__main__":
    main()
