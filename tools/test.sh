#!/usr/bin/env bash
# Sets up the machine, builds every target and runs every test:
#   native        g++ build, unit and command-line tests
#   native-asan   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   windows       MinGW-w64 build, the tests run by Wine on a virtual X display
#   fuzz          clang build of the fuzz targets: corpus replay and short runs
#   web           emscripten build of the page, tests under node and Chromium
# With stage names as arguments only those stages run.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("$@")
((${#stages[@]})) || stages=(native native-asan windows fuzz web)

tools/setup.sh all
jobs=$(nproc)

build_and_test() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

for stage in "${stages[@]}"; do
  echo "=== $stage"
  case "$stage" in
    native|native-asan) build_and_test "$stage" ;;
    windows)
      cmake --preset windows >/dev/null
      cmake --build --preset windows -j "$jobs"
      tools/wine-session.sh ctest --preset windows
      ;;
    fuzz)
      [[ -f tests/fuzz/CMakeLists.txt ]] || { echo "no fuzz targets"; continue; }
      build_and_test fuzz
      tools/fuzz.sh
      ;;
    web)
      [[ -f web/CMakeLists.txt ]] || { echo "no web page"; continue; }
      tools/web-test.sh
      ;;
    *) echo "unknown stage: $stage" >&2; exit 2 ;;
  esac
done
echo "=== all tests passed"
