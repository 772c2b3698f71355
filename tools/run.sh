#!/usr/bin/env bash
# Sets up the machine, builds cyrdecode and repairs FILE (or standard input
# given as '-'); with no argument it repairs a built-in sample and shows it
# before and after. Options are passed on to cyrdecode.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/setup.sh >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target cyrdecode >/dev/null
cyrdecode="$root/build/native/cli/cyrdecode"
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
