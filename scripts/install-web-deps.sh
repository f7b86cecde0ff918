#!/usr/bin/env bash
# Installs, by Debian package name, what the WebAssembly build of the floor
# explorer and its browser tests need, when missing: emscripten (with
# node-acorn for its JavaScript optimiser), xxHash's header for the hashes,
# Node to run the module and the tests, chromium to run the page, the
# pictures' fonts with fonttools to cut the subsets embedded in the page, and
# python3-markdown to make the guide's HTML page that the tests open.
set -euo pipefail
exec "$(dirname "$0")/install-packages.sh" \
  emscripten \
  node-acorn \
  libxxhash-dev \
  nodejs \
  chromium \
  fonttools \
  fonts-dejavu-core \
  python3-markdown
