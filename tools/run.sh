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
  sample=$'\xf0\xd2\xc9\xd7\xc5\xd4! \xf3\xd0\xc1\xd3\xc9\xc2\xcf \xda\xc1 \xd7\xc1\xdb\xc5 \xd0\xc9\xd3\xd8\xcd\xcf.'
  echo "Before (KOI8-R read as Windows-1251):"
  printf '%s\n' "$sample" | iconv -f CP1251 -t UTF-8
  echo "After:"
  printf '%s\n' "$sample" | "$cyrdecode" --charset=cp1251 | iconv -f CP1251 -t UTF-8
  exit 0
fi
exec "$cyrdecode" "$@"
