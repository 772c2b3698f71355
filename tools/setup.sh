#!/usr/bin/env bash
# Installs the Debian packages and makes the locales that a group of tasks
# needs; each group includes the ones before it:
#   cli   build and run the command-line tool               (tools/run.sh)
#   gui   also build the Windows program, run it under Wine  (tools/run.sh --gui)
#   all   also every test, benchmark and screenshot          (tools/test.sh; the default)
# Idempotent: what is there already is skipped, so a second run does nothing.
# Root installs directly, anyone else through sudo.
#   tools/setup.sh [cli|gui|all]
set -euo pipefail

LEVELS=(cli gui all)

# One row per need: the smallest group that needs it, then its packages.
# A new package goes into the row of its need, or a new row of its own.
PACKAGES=(
  "cli  cmake ninja-build g++"                       # the native build
  # the Windows build
  "gui  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev"
  "gui  wine wine64 libwine fonts-wine"              # running the Windows program
  "gui  x11-utils"                                   # xdpyinfo: is the X display there
  "gui  locales"                                     # locale-gen, for LOCALES below
  "all  googletest libgtest-dev python3"             # unit tests; Python's codecs are their oracle
  "all  time"                                        # peak memory of the command-line tool
  "all  strace"                                      # the order of the calls that make a replacement in place durable
  "all  dpkg-dev file man-db groff-base lintian"     # the command's Debian package (dpkg-shlibdeps, lintian), its manual page
  "all  libbenchmark-dev"                            # speed benchmarks, built by the native preset
  "all  xvfb imagemagick"                            # Windows tests on a virtual display; screenshots
  "all  clang-14 libclang-rt-14-dev llvm-14"         # fuzzing
  "all  manpages-ru"                                 # Russian prose the letter model is made from
  "all  uchardet enca python3-chardet aptitude-doc-ru gimp-help-ru hunspell-ru fortunes-ru"  # accuracy benchmark
  "all  debian-reference-en debian-reference-de debian-reference-fr"  # English, German, French it must leave unchanged
  "all  emscripten nodejs npm chromium"              # the web page and its tests in a browser
)

# The locales to generate, in the same form.
LOCALES=(
  # Wine takes its ANSI code page from the process locale: ru_RU gives 1251,
  # the other two 1252; the Windows tests run under each.
  "gui  ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8"
)

# The place of a group in LEVELS, or nothing for an unknown one.
level_of() {
  local i
  for i in "${!LEVELS[@]}"; do
    [[ "${LEVELS[i]}" == "$1" ]] && echo "$i"
  done
  return 0
}

wanted=$(level_of "${1:-all}")
if [[ -z "$wanted" ]] || (($# > 1)); then
  echo "usage: $0 [$(IFS='|'; echo "${LEVELS[*]}")]" >&2
  exit 2
fi

# The words of the rows whose group is within the wanted one.
selected() {
  local row words
  for row in "$@"; do
    read -ra words <<<"$row"
    (($(level_of "${words[0]}") <= wanted)) && printf '%s\n' "${words[@]:1}"
  done
  return 0
}

for row in "${PACKAGES[@]}" "${LOCALES[@]}"; do
  read -r group _ <<<"$row"
  [[ -n "$(level_of "$group")" ]] || { echo "$0: unknown group '$group' in the row: $row" >&2; exit 2; }
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "$0: needs root for: $*; run it as root or install sudo" >&2
    exit 1
  fi
}

# Installed packages and what they provide: a Node.js from outside Debian
# carries its own npm, and Debian's npm would conflict with it.
present=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
  sed -n 's/^ii *//p' | sed -E 's/ \([^)]*\)//g; s/,//g' | tr '\n' ' ') "
missing=()
for package in $(selected "${PACKAGES[@]}"); do
  [[ "$present" == *" $package "* ]] || missing+=("$package")
done
# Another setup running at the same time holds apt's lock: wait for it.
if ((${#missing[@]})); then
  echo "$0: installing ${missing[*]}" >&2
  as_root apt-get update -qq -o DPkg::Lock::Timeout=600
  as_root env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
    apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# `locale -a` writes ru_RU.UTF-8 as ru_RU.utf8.
available=" $(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr '\n' ' ') "
generate=()
for name in $(selected "${LOCALES[@]}"); do
  short=$(tr '[:upper:]' '[:lower:]' <<<"${name//-/}")
  [[ "$available" == *" $short "* ]] || generate+=("$name")
done
if ((${#generate[@]})); then
  for name in "${generate[@]}"; do
    line="$name ${name#*.}"
    if grep -q "^# *$line\$" /etc/locale.gen; then
      as_root sed -i "s/^# *$line\$/$line/" /etc/locale.gen
    elif ! grep -q "^$line\$" /etc/locale.gen; then
      echo "$line" | as_root tee -a /etc/locale.gen >/dev/null
    fi
  done
  as_root locale-gen >/dev/null
fi
