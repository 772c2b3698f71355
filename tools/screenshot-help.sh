#!/usr/bin/env bash
# Takes the README's picture of the help window beside the main window: builds
# the Windows program, and in a Wine session starts it, opens the help window,
# copies the help's practice sample into the main window, decodes it, and saves
# both windows as docs/screenshot-help.png (or OUT.png). With --locale the
# Windows is of that display language (default ru_RU.UTF-8, a Russian one).
#   tools/screenshot-help.sh [--locale LOCALE] [OUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/windows/app"

if [[ "${1:-}" == "--inside-session" ]]; then
  out=$2
  # Through a file: the program started by the driver inherits a pipe and
  # would hold it open.
  wine "$bin/show_help.exe" >"$TMPDIR/help-geometry"
  geometry=$(tr -d '\r' <"$TMPDIR/help-geometry")
  [[ "$geometry" =~ ^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$ ]] || { echo "$0: the program did not come up" >&2; exit 1; }
  sleep 1  # let both windows repaint after the commands
  import -display "$DISPLAY" -window root -crop "$geometry" +repage "$out"
  exit 0  # the session's end stops the program
fi

locale=ru_RU.UTF-8
if [[ "${1:-}" == "--locale" ]]; then
  locale=${2:?"$0: --locale needs a locale"}
  shift 2
fi
out="$(realpath -m "${1:-$root/docs/screenshot-help.png}")"
cd "$root"
tools/setup.sh all >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target CyrDecoder show_help >/dev/null
tools/wine-session.sh --locale "$locale" "$0" --inside-session "$out"
echo "saved $out"
