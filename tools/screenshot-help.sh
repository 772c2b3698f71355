#!/usr/bin/env bash
# Takes the README's picture of the help window beside the main window: builds
# the Windows program, and in a Wine session starts it, opens the help window,
# copies the help's practice sample into the main window, decodes it, and saves
# both windows as docs/screenshot-help.png (or OUT.png).
#   tools/screenshot-help.sh [OUT.png]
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

out="$(realpath -m "${1:-$root/docs/screenshot-help.png}")"
cd "$root"
tools/setup.sh all >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target CyrDecoder show_help >/dev/null
tools/wine-session.sh "$0" --inside-session "$out"
echo "saved $out"
