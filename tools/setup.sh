#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks
# need, and the locales that Wine takes its display language and code page
# from. Idempotent: packages and locales already installed are skipped, so a
# second run does nothing.
set -euo pipefail

PACKAGES=(
  # native build and tests
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev python3
  # peak memory of the command-line tool on long input
  time
  # Windows build
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  # running the Windows program
  wine wine64 libwine fonts-wine xvfb x11-utils xdotool imagemagick locales
  # fuzzing
  clang-14 libclang-rt-14-dev llvm-14
  # independent charset detectors and Russian text for the accuracy benchmark
  uchardet enca python3-chardet manpages-ru aptitude-doc-ru gimp-help-ru hunspell-ru
  # web page
  emscripten nodejs chromium
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Wine's display language and ANSI code page follow the process locale: the
# Windows tests run under a Russian (1251), an English and a German (1252)
# Windows.
LOCALES=(ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8)
have_locales=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/')
generate=0
for wanted in "${LOCALES[@]}"; do
  short=$(tr '[:upper:]' '[:lower:]' <<<"${wanted/UTF-8/utf8}")
  grep -qxF "$short" <<<"$have_locales" && continue
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
  grep -q "^${wanted} UTF-8" /etc/locale.gen || echo "${wanted} UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  generate=1
done
if ((generate)); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo locale-gen >/dev/null
fi
