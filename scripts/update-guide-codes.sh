#!/usr/bin/env bash
# Rewrites the tile-code tables of docs/floor-format.md from `floorgen codes
# --format md`: each block from its "<!-- tile codes: NAME -->" line to the
# next "<!-- end of tile codes -->" line becomes the command's block of that
# name. The floorgen tests fail while the guide and the command differ.
#   scripts/update-guide-codes.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
guide="$root/docs/floor-format.md"
tables=$(mktemp)
trap 'rm -f "$tables" "$tables.guide"' EXIT
"$build/bin/floorgen" codes --format md >"$tables"
awk -v tables="$tables" '
  BEGIN {
    while ((getline line < tables) > 0) {
      if (line ~ /^<!-- tile codes: /) name = line
      if (name != "") block[name] = block[name] line "\n"
      if (line == "<!-- end of tile codes -->") name = ""
    }
  }
  /^<!-- tile codes: / {
    if (!($0 in block)) { print "floorgen codes has no table for " $0 > "/dev/stderr"; failed = 1; exit 1 }
    printf "%s", block[$0]
    skipping = 1
    next
  }
  skipping { if ($0 == "<!-- end of tile codes -->") skipping = 0; next }
  { print }
  END { if (!failed && skipping) { print "a tile-code table of the guide has no end marker" > "/dev/stderr"; exit 1 } }
' "$guide" >"$tables.guide"
cat "$tables.guide" >"$guide"
