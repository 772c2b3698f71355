#!/usr/bin/env bash
# Sets up the machine, builds every target and runs every test:
#   native        g++ build, unit and command-line tests
#   native-asan   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   windows       MinGW-w64 build, the tests run by Wine on a virtual X display,
#                 under a Russian, an English and a German Windows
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
      # Every test on a Russian Windows; on an English and a German one the
      # tests of what the program shows and repairs whatever the language.
      tools/wine-session.sh --locale ru_RU.UTF-8 ctest --preset windows
      for locale in en_US.UTF-8 de_DE.UTF-8; do
        tools/wine-session.sh --locale "$locale" ctest --preset windows -L any_locale
      done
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
