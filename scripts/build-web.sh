#!/usr/bin/env bash
# Builds the generators for WebAssembly with Debian's emscripten and the
# floor explorer page: build-web/explorer.html, one self-contained file that
# opens from file://, and build-web/explorer.js, the same module for Node.
# Installs the Debian packages it needs when they are missing. Prints the
# page's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-web-deps.sh

# emcc's JavaScript optimiser needs Debian's acorn, which a Node from
# elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${VARNAK_JOBS:-$(nproc)}

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "$PWD/build-web/explorer.html"
