#!/usr/bin/env bash
# Rewrites the plug-ins' script declarations, packaging/scripts/<class>.psc,
# from their name table (plugins/plugin_names.h) with `script-declarations
# write`. ctest (script_declarations_match) fails while they differ.
#   scripts/update-script-declarations.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target script-declarations >/dev/null
"$build/bin/script-declarations" write "$root/packaging/scripts"
git -C "$root" status --short -- packaging/scripts
