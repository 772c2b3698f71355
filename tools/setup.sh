#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks
# need, and the Russian locale that Wine takes its code page from. Idempotent:
# packages already installed are skipped, so a second run does nothing.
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
  # English, German and French text that the accuracy benchmark expects back unchanged
  debian-reference-en debian-reference-de debian-reference-fr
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

# Wine's ANSI code page follows the process locale: ru_RU.UTF-8 gives 1251.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
