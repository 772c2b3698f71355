#!/usr/bin/env bash
# Takes the README's picture of the main window: builds the Windows program,
# and in a Wine session starts it, pastes a letter that arrived in KOI8-R but
# is shown as Windows-1251, decodes it, and saves the window as
# docs/screenshot-main.png (or OUT.png). With --locale the Windows is of that
# display language (default ru_RU.UTF-8, a Russian one); with --dpi its screen
# has that many dots per inch (default 96, 100 %; 144 is 150 %).
#   tools/screenshot.sh [--locale LOCALE] [--dpi DPI] [OUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/windows/app"

if [[ "${1:-}" == "--inside-session" ]]; then
  letter=$2 out=$3 dpi=$4
  # Read by each program as it starts.
  if [[ "$dpi" != 96 ]]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  fi
  # Through a file: the program started by the driver keeps its output open.
  wine "$bin/show_letter.exe" "$letter" >"$letter.geometry"
  geometry=$(tr -d '\r' <"$letter.geometry")
  [[ "$geometry" =~ ^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$ ]] || { echo "$0: the program did not come up" >&2; exit 1; }
  sleep 1  # let the program repaint after the commands
  import -display "$DISPLAY" -window root -crop "$geometry" +repage "$out"
  wine "$bin/show_letter.exe" --close
  exit 0
fi

locale=ru_RU.UTF-8 dpi=96
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --locale) locale=${2:?"$0: --locale needs a locale"} ;;
    --dpi) dpi=${2:?"$0: --dpi needs a number"} ;;
    *) echo "usage: $0 [--locale LOCALE] [--dpi DPI] [OUT.png]" >&2; exit 2 ;;
  esac
  shift 2
done
[[ "$dpi" =~ ^[0-9]+$ ]] || { echo "$0: --dpi needs a number" >&2; exit 2; }
out="$(realpath -m "${1:-$root/docs/screenshot-main.png}")"
cd "$root"
tools/setup.sh all >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target CyrDecoder show_letter >/dev/null

work=$(mktemp -d -t cyr-shot.XXXXXX)
trap 'rm -rf "$work"' EXIT
sed 's/$/\r/' <<'LETTER' | iconv -f UTF-8 -t KOI8-R >"$work/letter.txt"
Здравствуйте, Ольга Петровна!

Посылаю Вам отчет за прошлый месяц. Продажи выросли, но и расходы на доставку
тоже увеличились. Давайте обсудим это в четверг после обеда.

С уважением,
Андрей
LETTER
tools/wine-session.sh --locale "$locale" "$0" --inside-session "$work/letter.txt" "$out" "$dpi"
echo "saved $out"
