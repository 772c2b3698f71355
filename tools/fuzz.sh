#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a fixed number of inputs
# from a fixed seed, so that a run is reproducible, each on a throw-away copy
# of its committed corpus; the targets run side by side. Prints the executions
# per target; any crash or failed property ends the script with a non-zero
# status and keeps the input under BUILD_DIR/fuzz-artifacts.
#   tools/fuzz.sh [BUILD_DIR]        (default build/fuzz)
# CYR_FUZZ_SCALE multiplies every run count, for longer runs by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/fuzz}
scale=${CYR_FUZZ_SCALE:-1}
artifacts="$build/fuzz-artifacts"

# target  runs  longest input
targets=(
  "decode      15000  32767"
  "detect      20000   1024"
  "unscramble 300000   4096"
  "utf8        60000   8192"
  "stream       3000  16384"
  "transfer     8000   2048"
  "views      100000   1024"
  "repair       1000   8192"
  "plan         2000   8192"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

declare -A started
for row in "${targets[@]}"; do
  read -r name runs max_len <<<"$row"
  binary="$build/tests/fuzz/fuzz_$name"
  [[ -x "$binary" ]] || continue
  cp -r "tests/fuzz/corpus/$name" "$work/$name"
  # Each run leaves its own exit status in a file: a status taken from `wait PID`
  # is lost when the machine hands that pid to a later child of this shell.
  {
    status=0
    # Comparison tracing feeds run-dependent values (addresses among them) into
    # the mutations, and reloading the corpus dir happens on a clock; without
    # both a seed gives the same run every time.
    "$binary" -seed=1 -runs=$((runs * scale)) -max_len="$max_len" -use_cmp=0 -reload=0 -timeout=20 \
      -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
    echo "$status" >"$work/$name.status"
  } &
  started[$name]=1
done
wait

status=0
for row in "${targets[@]}"; do
  read -r name _ <<<"$row"
  if [[ -z "${started[$name]:-}" ]]; then
    echo "fuzz $name: not built, skipped"
    continue
  fi
  log="$work/$name.log"
  if [[ "$(cat "$work/$name.status" 2>/dev/null)" == 0 ]]; then
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    corpus=$(find "$work/$name" -type f | wc -l)
    echo "fuzz $name: $executions executions in ${seconds:-?} s, corpus grew to $corpus inputs"
  else
    status=1
    echo "fuzz $name: FAILED; the input is kept under $artifacts" >&2
    grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$log" >&2 || tail -n 30 "$log" >&2
  fi
done
exit "$status"
