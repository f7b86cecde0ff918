#!/usr/bin/env bash
# Includes run down the layers only: floor/ (the common layer) includes
# nothing but floor/, and a generator (gen_*/) nothing but floor/ and its own
# folder, so no generator reaches another generator or a tool, and a change
# to one generator rebuilds none of the others. Prints each include that
# breaks this as FILE:LINE: include "PATH" (LAYER may not include TOP/) and
# exits 1; exits 0 when there is none.
#   scripts/check-include-layers.sh [ROOT]   (default: this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

status=0
# check FOLDER ALLOWED...: the first folder of every include path
# below FOLDER that names a folder of the project must be one of ALLOWED.
check() {
  local folder=$1
  shift
  local -A allowed=()
  local top
  for top in "$@"; do allowed[$top]=1; done
  local file line path
  while IFS=: read -r file line path; do
    path=${path#*[\"<]}
    path=${path%%[\">]*}
    while [[ $path == ../* || $path == ./* ]]; do path=${path#*/}; done
    [[ $path == */* ]] || continue  # a file beside the includer
    top=${path%%/*}
    [[ -d $top ]] || continue       # a folder of the includer's own (vector/, reference/)
    if [[ -z ${allowed[$top]:-} ]]; then
      echo "$file:$line: include \"$path\" ($folder may not include $top/)"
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
exit "$status"
