#!/usr/bin/env bash
# Builds the native preset in its own directory and measures speed: the
# Google Benchmark programs (ApplyScheme beside memcpy, DetectScheme, the
# decode core), then cyrdecode beside iconv on the same 100 MiB of KOI8-R.
# Prints the ratios and the machine they were measured on.
#   tools/bench.sh [RUNS]    RUNS: command-line runs of each tool, best taken (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=build/bench

tools/setup.sh all
cmake --preset native -B "$build" -DCYR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target cyr_bench_speed cyrdecode >/dev/null

"$build/bench/cyr_bench_speed" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/speed.json" --benchmark_out_format=json >/dev/null

size=$((100 << 20))
input="$build/koi8r-100mib.txt"
[[ -f "$input" && $(stat -c %s "$input") -eq $size ]] || python3 bench/koi8r_file.py "$input" "$size"

# Both tools must give the same bytes, or the race means nothing.
"$build/cli/cyrdecode" --charset=cp1251 "$input" >"$build/cyrdecode.out"
iconv -f koi8-r -t cp1251 "$input" >"$build/iconv.out"
cmp "$build/cyrdecode.out" "$build/iconv.out"
rm -f "$build/cyrdecode.out" "$build/iconv.out"

# Best wall time in nanoseconds of RUNS runs of a command, output discarded.
best_ns() {
  local best=0 start elapsed
  for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    elapsed=$(($(date +%s%N) - start))
    ((best == 0 || elapsed < best)) && best=$elapsed
  done
  echo "$best"
}
cli_ns=$(best_ns "$build/cli/cyrdecode" --charset=cp1251 "$input")
iconv_ns=$(best_ns iconv -f koi8-r -t cp1251 "$input")

echo "Machine: $(nproc) processors, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
python3 bench/speed_summary.py "$build/speed.json" "$size" "$cli_ns" "$iconv_ns"
