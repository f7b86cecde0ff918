#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as
# .clang-format says (clang-format --dry-run --Werror); changes nothing.
# Names the files that are not and how to fix them; the last line counts the
# files: "format: N passed, M failed". Exits non-zero when any failed.
# Installs clang-format (scripts/install-deps.sh) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || scripts/install-deps.sh

version=$(clang-format --version)
if [[ ! $version =~ version\ 14\. ]]; then
  echo "format: note: .clang-format is written for clang-format 14; this is: $version"
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp')
total=${#files[@]}
if [[ $total -eq 0 ]]; then
  echo "format: no tracked C++ files found"
  echo "format: 0 passed, 1 failed"
  exit 1
fi

# One error (the first) per unformatted file, as "path:line:col: error: ...".
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 clang-format --dry-run --Werror --ferror-limit=1 >"$log" 2>&1 || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$log" |
  sort -u)
failed=${#unformatted[@]}

if [[ $status -ne 0 && $failed -eq 0 ]]; then
  # clang-format itself failed (a bad .clang-format, a file it cannot read).
  cat "$log"
  echo "format: clang-format failed before checking the files"
  echo "format: 0 passed, $total failed"
  exit 1
fi

if [[ $failed -gt 0 ]]; then
  echo "format: $failed not formatted: ${unformatted[*]} (fix: scripts/format.sh formats them in place)"
fi
echo "format: $((total - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
