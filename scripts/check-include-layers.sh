#!/usr/bin/env bash
# Includes run down the layers only: floor/ (the common layer) includes
# nothing but floor/, a generator (gen_*/) nothing but floor/ and its own
# folder, and a plug-in (plugins/varnak*/) only its own generator, so no
# generator reaches another generator or a tool, and a change to one
# generator rebuilds neither the others nor their plug-ins. Prints each
# include that breaks this as FILE:LINE: include "PATH" (FOLDER may not
# include WHAT) and exits 1; exits 0 when there is none.
#   scripts/check-include-layers.sh [ROOT]   (default: this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

status=0
# check FOLDER ALLOWED...: every include path below FOLDER that starts with
# a folder of the project must lie in one of ALLOWED (folders or files).
check() {
  local folder=$1
  shift
  local top place ok what
  local file line path
  while IFS=: read -r file line path; do
    path=${path#*[\"<]}
    path=${path%%[\">]*}
    while [[ $path == ../* || $path == ./* ]]; do path=${path#*/}; done
    [[ $path == */* ]] || continue  # a file beside the includer
    top=${path%%/*}
    [[ -d $top ]] || continue       # a folder of the includer's own (vector/, reference/)
    ok=0
    for place in "$@"; do [[ $path == "$place" || $path == "$place"/* ]] && ok=1; done
    if ((!ok)); then
      what=$top/
      [[ $top != plugins ]] || what=$path
      echo "$file:$line: include \"$path\" ($folder may not include $what)"
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' --include='*.h' --include='*.cpp' \
    --include='*.inc' "$folder" || true)
}

check floor floor
for generator in gen_*/; do
  generator=${generator%/}
  check "$generator" floor "$generator"
done
for plugin in varnak:gen_area varnak2:gen_sector varnak3:gen_hall; do
  check "plugins/${plugin%%:*}" floor shell platform plugins/plugin_names.h "plugins/${plugin%%:*}" "${plugin#*:}"
done
exit "$status"
