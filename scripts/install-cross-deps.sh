#!/usr/bin/env bash
# Installs, by Debian package name, what the cross builds and their runs need,
# when missing: the MinGW-w64 compilers for 32- and 64-bit Windows, wine64 to
# run the 64-bit Windows programs, g++-multilib for the -m32 Linux build,
# qemu-user to run its 32-bit programs, GoogleTest's sources for the 32-bit
# test build, zip for the packages, python3-markdown for the guide's
# HTML page in the tools package and python3-pefile to read the version
# resources of the Windows binaries.
set -euo pipefail
exec "$(dirname "$0")/install-packages.sh" \
  g++-mingw-w64-i686 \
  g++-mingw-w64-x86-64 \
  binutils-mingw-w64-i686 \
  binutils-mingw-w64-x86-64 \
  wine64 \
  qemu-user \
  g++-multilib \
  googletest \
  zip \
  unzip \
  python3-markdown \
  python3-pefile
