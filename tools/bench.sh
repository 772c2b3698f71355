#!/usr/bin/env bash
# Builds the native preset in its own directory and measures speed: the
# Google Benchmark programs (ApplyScheme beside memcpy, DetectScheme, the
# decode core, the one decision), then cyrdecode beside iconv on the same
# 100 MiB of KOI8-R, the engine's repair of a KOI8-R letter with ё into UTF-8
# beside iconv, and cyrdecode with its defaults on 100 MiB of UTF-8 beside the
# iconv pipeline that a user who knew the mix-up would write (and beside cat
# on text that needs nothing). Prints the ratios and the machine they were
# measured on.
#   tools/bench.sh [RUNS]    RUNS: command-line runs of each tool, best taken (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=build/bench

tools/setup.sh all
cmake --preset native -B "$build" -DCYR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target cyr_bench_speed cyrdecode cyr_repair_bytes >/dev/null

"$build/bench/cyr_bench_speed" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/speed.json" --benchmark_out_format=json >/dev/null

size=$((100 << 20))
# A garbled file of about 100 MiB and the repair it must give, made once.
garbled() {
  local file="$build/$1-100mib.txt"
  [[ -f "$file" && -f "$file.expected" ]] || python3 bench/garbled_file.py "$1" "$file" "$size"
  echo "$file"
}
input=$(garbled koi8r)

# Both tools must give the same bytes, or the race means nothing.
"$build/cli/cyrdecode" --charset=cp1251 "$input" | cmp - "$input.expected"
iconv -f koi8-r -t cp1251 "$input" | cmp - "$input.expected"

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
python3 bench/speed_summary.py "$build/speed.json" "$(stat -c %s "$input")" "$cli_ns" "$iconv_ns"

# The engine's repair of Windows-1251 bytes into UTF-8: the reading that
# completes scheme 3, one table over every byte.
file=$(garbled koi8r-yo)
"$build/bench/cyr_repair_bytes" "$file" 2>/dev/null | cmp - "$file.expected"
engine_ns=$(best_ns "$build/bench/cyr_repair_bytes" "$file")
iconv_ns=$(best_ns iconv -f koi8-r -t utf-8 "$file")
awk -v c="$engine_ns" -v i="$iconv_ns" 'BEGIN {
  printf "Engine, 100 MiB of a KOI8-R letter with ё into UTF-8: %.1f ms, iconv -f koi8-r -t utf-8 %.1f ms: %.1f times as fast\n",
    c / 1e6, i / 1e6, i / c }'

# UTF-8 in and out with cyrdecode's defaults, where it gives the repair.
#   KIND  the pipeline of iconv that undoes it
utf8_races=(
  "koi8r-as-cp1251  iconv -f utf-8 -t cp1251 FILE | iconv -f koi8-r -t utf-8"
  "utf8-as-cp1251   iconv -c -f utf-8 -t cp1251 FILE"
  "kept             cat FILE"
)
# (iconv has no Windows-1251 byte for U+0098, the 0x98 of И, and -c drops it:
# its output is a little short, the work the same.)
echo "Command line with its defaults on UTF-8, best of $runs runs:"
for row in "${utf8_races[@]}"; do
  read -r kind pipeline <<<"$row"
  file=$(garbled "$kind")
  mib=$(($(stat -c %s "$file") >> 20))
  if ! "$build/cli/cyrdecode" "$file" 2>/dev/null | cmp -s - "$file.expected"; then
    echo "  $kind ($mib MiB): this cyrdecode does not give the repair; not timed"
    continue
  fi
  cli_ns=$(best_ns "$build/cli/cyrdecode" "$file")
  iconv_ns=$(best_ns bash -c "${pipeline//FILE/\"\$0\"}" "$file")
  awk -v k="$kind" -v m="$mib" -v c="$cli_ns" -v i="$iconv_ns" -v p="$pipeline" 'BEGIN {
    printf "  %-16s %4d MiB: cyrdecode %7.1f ms, %s %7.1f ms: %.1f times as fast\n", k, m, c / 1e6, p, i / 1e6, i / c }'
done
