#!/usr/bin/env bash
# Installs what the command-line tool needs (tools/setup.sh cli), builds
# cyrdecode alone and repairs FILE (or standard input given as '-'); with no
# argument it repairs a built-in sample and shows it before and after. Options
# are passed on to cyrdecode. With --gui it installs what the Windows program
# needs (tools/setup.sh gui) and starts it under Wine on the X display instead.
# Neither builds the tests: tools/test.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# --gui: the Windows program under Wine on this desktop, in a prefix of its own.
if [[ "${1:-}" == "--gui" ]]; then
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "$0 --gui: no X display (DISPLAY is not set); start it from a desktop session" >&2
    exit 1
  fi
  tools/setup.sh gui >/dev/null
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "$0 --gui: cannot open the X display $DISPLAY" >&2
    exit 1
  fi
  cmake --preset windows -B build/gui -DCYR_BUILD_TESTS=OFF >/dev/null
  cmake --build build/gui -j "$(nproc)" --target CyrDecoder >/dev/null
  # The program speaks Russian under any locale: Wine keeps the user's.
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ -z "${WINEPREFIX:-}" ]]; then
    # Our own prefix; one left half-made by an interrupted start is made again.
    export WINEPREFIX="$root/build/wine-prefix"
    [[ -f "$WINEPREFIX/.made" ]] || { rm -rf "$WINEPREFIX"; tools/wine-prefix.sh && touch "$WINEPREFIX/.made"; }
  else
    [[ -d "$WINEPREFIX/drive_c" ]] || tools/wine-prefix.sh
  fi
  exec wine "$root/build/gui/app/CyrDecoder.exe"
fi

tools/setup.sh cli >/dev/null
cmake --preset native -B build/cli -DCYR_BUILD_TESTS=OFF -DCYR_BUILD_BENCH=OFF >/dev/null
cmake --build build/cli -j "$(nproc)" --target cyrdecode >/dev/null
cyrdecode="$root/build/cli/cli/cyrdecode"
cd "$OLDPWD" 2>/dev/null || true

if (($# == 0)); then
  letter='Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.'
  # What a mail reader shows when it takes KOI8-R for Windows-1251.
  garbled=$(printf '%s' "$letter" | iconv -t KOI8-R | iconv -f CP1251 -t UTF-8)
  echo "Before (KOI8-R read as Windows-1251):"
  printf '%s\n' "$garbled"
  echo "After:"
  printf '%s\n' "$garbled" | "$cyrdecode"
  exit 0
fi
exec "$cyrdecode" "$@"
