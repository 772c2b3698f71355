#!/usr/bin/env bash
# Runs CMD (for instance `ctest --preset windows` or `ctest --test-dir DIR`)
# inside a throw-away Wine session: a private virtual X display, a fresh Wine
# prefix under one locale, one persistent Wine server, and a small program that
# keeps the desktop open. Afterwards everything it started is stopped by
# process id and the prefix is removed. The exit status is CMD's.
#
# Wine takes the Windows display language and the ANSI and OEM code pages from
# the Unix locale: ru_RU.UTF-8 (the default) gives a Russian Windows (1251,
# 866), en_US.UTF-8 an English one (1252, 437), de_DE.UTF-8 a German one
# (1252, 850).
#   tools/wine-session.sh [--locale LOCALE] CMD [ARG]...
set -euo pipefail
trap 'echo "$0: line $LINENO failed: $BASH_COMMAND" >&2' ERR
locale=ru_RU.UTF-8
if [[ "${1:-}" == "--locale" ]]; then
  locale=${2:?"$0: --locale needs a locale"}
  shift 2
fi
if (($# == 0)); then
  echo "usage: $0 [--locale LOCALE] CMD [ARG]..." >&2
  exit 2
fi
for tool in wine wineserver wineboot Xvfb; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed (tools/setup.sh installs it)" >&2; exit 2; }
done
# A missing locale would silently give code page 1252.
wanted=$(tr '[:upper:]' '[:lower:]' <<<"${locale/UTF-8/utf8}")
locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/' | grep -qxF "$wanted" ||
  { echo "$0: the $locale locale is missing (tools/setup.sh makes it)" >&2; exit 2; }

session=$(mktemp -d -t cyr-wine.XXXXXX)
xvfb_pid=""
stop() {
  if [[ -n "${WINEPREFIX:-}" ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ -n "${keeper_pid:-}" ]]; then
    kill "$keeper_pid" 2>/dev/null || true
    wait "$keeper_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

# Xvfb picks a free display number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" 2>"$session/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$session/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$session/xvfb.log" >&2; exit 2; }
  sleep 0.1
done
[[ -s "$session/display" ]] || { echo "$0: Xvfb gave no display" >&2; exit 2; }

mkdir -p "$session/tmp"
export DISPLAY=":$(head -n1 "$session/display")"
export WINEPREFIX="$session/prefix"
export TMPDIR="$session/tmp"  # every Wine process must see the server's socket
export LANG="$locale" LC_ALL="$locale"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

"$(dirname "$0")/wine-prefix.sh" --headless
# A server started with its own detached output: otherwise each program run
# waits for the server that inherited its pipes.
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
# Without a program waiting on the desktop, every window-making test after a
# pause would pay about a second to open the desktop again.
keeper_pid=""
if x86_64-w64-mingw32-g++-posix -O2 -mwindows -static "$(dirname "$0")/desktop_keeper.cpp" \
     -o "$session/desktop_keeper.exe" 2>"$session/keeper.log"; then
  wine "$session/desktop_keeper.exe" </dev/null >/dev/null 2>&1 &
  keeper_pid=$!
else
  echo "$0: cannot build the desktop keeper; the tests will run slower" >&2
fi

set +e
"$@"
status=$?
set -e
exit "$status"
