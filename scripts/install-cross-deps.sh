#!/usr/bin/env bash
# Installs, by Debian package name, what the cross builds and their runs need:
# the MinGW-w64 compilers for 32- and 64-bit Windows, wine64 to run the
# 64-bit Windows programs, g++-multilib for the -m32 Linux build, qemu-user
# to run its 32-bit programs, and zip for the mod package. Installs only
# what is missing; needs root (or sudo) for apt-get.
set -euo pipefail

packages=(
  g++-mingw-w64-i686
  g++-mingw-w64-x86-64
  binutils-mingw-w64-i686
  binutils-mingw-w64-x86-64
  wine64
  qemu-user
  g++-multilib
  googletest
  zip
  unzip
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "cross dependencies: all installed"
  exit 0
fi

echo "cross dependencies: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the same machine holds the lock for a while: wait for it.
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
