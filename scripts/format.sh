#!/usr/bin/env bash
# Formats C++ in place with clang-format, as .clang-format says: the files
# named, or else every tracked C++ source and header. scripts/check-format.sh
# checks without changing anything. Installs clang-format
# (scripts/install-deps.sh) when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

command -v clang-format >/dev/null || "$root/scripts/install-deps.sh"

if [[ $# -gt 0 ]]; then
  clang-format -i -- "$@"  # each file finds .clang-format above it
else
  cd "$root"
  git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp' | xargs -0 clang-format -i
fi
