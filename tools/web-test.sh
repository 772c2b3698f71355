#!/usr/bin/env bash
# Builds the web page into build/web/site and tests it: the WebAssembly engine
# under node (beside the native command-line tool), then the page in Debian's
# Chromium driven by playwright-core.
set -euo pipefail
cd "$(dirname "$0")/.."

# em++ needs node to find Debian's acorn: Debian's node looks in
# /usr/share/nodejs by itself, a node installed from elsewhere does not.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

# The browser comes from Debian; never let the package fetch one.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
npm ci --prefix web --no-audit --no-fund --loglevel=error

# The bytes of its files, not the blocks a file system gives them.
size=$(du -sk --apparent-size build/web/site | cut -f1)
echo "page folder build/web/site: ${size} KiB"
if ((size >= 300)); then
  echo "the page folder must stay under 300 KiB" >&2
  exit 1
fi

# The page must convert exactly as the command line does; the tests compare them.
cmake --preset native >/dev/null
cmake --build --preset native --target cyrdecode -j "$(nproc)"
export CYR_CLI=$PWD/build/native/cli/cyrdecode

NODE_PATH="$PWD/web/node_modules:$NODE_PATH" node --test tests/web/history.test.js tests/web/worker.test.js tests/web/engine.test.js tests/web/page.test.js tests/web/layout.test.js
