#!/usr/bin/env bash
# Sets up the machine, builds every target and runs every test:
#   native        g++ build, unit and command-line tests, and the Debian package
#                 of the command, unpacked into a scratch root and run from there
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
mkdir -p build
log=build/test-output.log
: >"$log"

build_and_test() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# The Debian package made by CPack: its dependencies, found by dpkg-shlibdeps,
# and the installed command and manual page, unpacked into a scratch root.
check_package() {
  local build=build/native root deb out
  rm -f "$build"/package/cyrdecode_*.deb
  (cd "$build" && cpack -G DEB -B package >/dev/null)
  deb=$(echo "$build"/package/cyrdecode_*.deb)
  dpkg-deb --field "$deb" Depends | grep -q 'libc6' || { echo "package without its dependencies" >&2; return 1; }
  # Debian's own checks of a package, hardening among them: no error, no warning.
  lintian --fail-on error,warning "$deb" 2>/dev/null ||
    { echo "lintian found faults in the package" >&2; return 1; }
  root=$(mktemp -d)
  dpkg-deb --extract "$deb" "$root"
  out=$(printf '\xf3\xd0\xc1\xd3\xc9\xc2\xcf \xda\xc1 \xd7\xc1\xdb\xc5 \xd0\xc9\xd3\xd8\xcd\xcf!\n' |
        "$root/usr/bin/cyrdecode" -c cp1251)
  local pages
  pages=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/cyrdecode.1.gz" 2>&1 | grep -c 'EXIT STATUS' || true)
  rm -rf "$root"
  [[ "$out" == "Спасибо за ваше письмо!" && "$pages" == 1 ]] || {
    echo "the installed package: output '$out', manual page found $pages times" >&2
    return 1
  }
  echo "package $(basename "$deb"): Depends: $(dpkg-deb --field "$deb" Depends); the installed command works"
}

for stage in "${stages[@]}"; do
  echo "=== $stage"
  { case "$stage" in
    native) build_and_test native; check_package ;;
    native-asan) build_and_test native-asan ;;
    windows)
      cmake --preset windows >/dev/null
      cmake --build --preset windows -j "$jobs"
      # Every test on a Russian Windows; on an English and a German one the
      # tests of what the program shows and repairs whatever the language.
      # On a loaded machine Wine now and then fails to start a program at all
      # (the test fails within 0.01 s, printing nothing): such a test runs once more.
      tools/wine-session.sh --locale ru_RU.UTF-8 ctest --preset windows --repeat until-pass:2
      for locale in en_US.UTF-8 de_DE.UTF-8; do
        tools/wine-session.sh --locale "$locale" ctest --preset windows -L any_locale --repeat until-pass:2
      done
      ;;
    fuzz) build_and_test fuzz; tools/fuzz.sh ;;
    web) tools/web-test.sh ;;
    *) echo "unknown stage: $stage" >&2; exit 2 ;;
  esac; } 2>&1 | tee -a "$log"
done
# One line for every stage's counts: ctest's closing lines and node's.
awk '/tests passed, [0-9]+ tests failed out of/ { passed += $NF - $(NF - 4); failed += $(NF - 4) }
     /^# pass / { passed += $3 } /^# fail / { failed += $3 }
     END { printf "=== all tests passed\ntotal: %d passed, %d failed\n", passed, failed }' "$log"
