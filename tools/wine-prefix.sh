#!/usr/bin/env bash
# Makes the Wine prefix named by WINEPREFIX ready for the program: boots it
# and links Wine's own fonts into it (with them, "MS Sans Serif" is a bitmap
# font with Cyrillic letters; without them every font maps to DejaVu Sans).
# With --headless it also sets what a display without a window manager needs.
#   WINEPREFIX=DIR tools/wine-prefix.sh [--headless]
set -euo pipefail
trap 'echo "$0: line $LINENO failed: $BASH_COMMAND" >&2' ERR
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# One session of the test run ended here without a word on a loaded machine:
# name the step that fails, and give the boot and the registry writes a
# second try.
wineboot -i >/dev/null 2>&1 || { wineserver -k >/dev/null 2>&1 || true; wineboot -i >/dev/null 2>&1; }
fonts=/usr/share/wine/fonts
if [[ -d "$fonts" ]]; then
  ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
fi
if [[ "${1:-}" == "--headless" ]]; then
  reg() { wine reg add "$@" /f >/dev/null 2>&1 || wine reg add "$@" /f >/dev/null; }
  # A virtual desktop draws frames and captions and makes windows cheap to show.
  reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768
  # A crash ends the program with a backtrace instead of waiting on a dialog.
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  # A steady caret, so that screenshots of the same state are the same.
  reg 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1
fi
wineserver -w
