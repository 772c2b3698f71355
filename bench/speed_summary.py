#!/usr/bin/env python3
"""Prints the speed figures as ratios, from the JSON of cyr_bench_speed (the
medians of its repetitions) and the best times of the command-line run.

usage: speed_summary.py BENCH_JSON FILE_BYTES CYRDECODE_NS ICONV_NS
"""
import json
import sys


def medians(path):
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}


def micros(run):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def main():
    runs = medians(sys.argv[1])
    file_bytes, cli_ns, iconv_ns = (int(a) for a in sys.argv[2:5])

    print("ApplyScheme against memcpy of the same buffers:")
    for size, label in ((32 << 10, "32 KiB"), (16 << 20, "16 MiB")):
        apply = runs[f"BM_ApplyScheme/{size}"]["bytes_per_second"]
        copy = runs[f"BM_Memcpy/{size}"]["bytes_per_second"]
        print(f"  {label:>6}: {apply / 2**30:6.1f} GiB/s against {copy / 2**30:6.1f} GiB/s, ratio {apply / copy:.2f}")

    print("DetectScheme on one sample of 128 high-bit bytes:")
    for name, run in runs.items():
        if name.startswith("BM_DetectScheme/"):
            print(f"  {name.split('/')[1]:<26} {micros(run):7.1f} us"
                  f"  (result {run['result']:.0f}, schemes scored {run['scored']:.0f})")

    print("Decode core on 32767 bytes:")
    for name, run in runs.items():
        if name.startswith("BM_DecodeInPlace/"):
            print(f"  {name.split('/')[1]:<26} {micros(run):7.1f} us  (scheme {run['scheme']:.0f})")

    print("The one decision (DecideText) on a UTF-8 text; the business letter cut to N Windows-1251 bytes:")
    for name, run in runs.items():
        if name.startswith("BM_DecideText/"):
            print(f"  {name.split('/', 1)[1]:<38} {micros(run):7.1f} us  ({run['utf8_bytes']:.0f} bytes, "
                  f"reading {run['reading']:.0f})")

    print("RepairText on 1 MiB once decided:")
    for name, run in runs.items():
        if name.startswith("BM_RepairText/"):
            print(f"  {name.split('/')[1]:<26} {run['bytes_per_second'] / 2**20:7.0f} MiB/s")

    mib = file_bytes / 2**20
    print(f"Command line on {mib:.0f} MiB of KOI8-R, best of the runs:")
    print(f"  cyrdecode --charset=cp1251     {cli_ns / 1e6:7.1f} ms  {mib / (cli_ns / 1e9):7.0f} MiB/s")
    print(f"  iconv -f koi8-r -t cp1251      {iconv_ns / 1e6:7.1f} ms  {mib / (iconv_ns / 1e9):7.0f} MiB/s")
    print(f"  cyrdecode is {iconv_ns / cli_ns:.1f} times as fast as iconv")


if __name__ == "__main__":
    main()
