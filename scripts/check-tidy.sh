#!/usr/bin/env bash
# Runs clang-tidy 14 (the checks of .clang-tidy) over every production C++
# source: every tracked .cpp outside tests/, bench/ and the fuzz targets,
# compiled as the default build compiles it (its compile_commands.json; run
# the default build first, or name another build folder as $1). Files are
# checked in parallel (VARNAK_JOBS, default: every core). Prints the findings
# of each failing file; the last line counts the files:
# "tidy: N passed, M failed". Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${VARNAK_JOBS:-$(nproc)}
command -v clang-tidy-14 >/dev/null || scripts/install-deps.sh

if [[ ! -f $build/compile_commands.json ]]; then
  echo "tidy: no $build/compile_commands.json: configure and build the default preset first"
  echo "tidy: 0 passed, 1 failed"
  exit 1
fi

# Production sources: the web page's bindings are compiled by the WebAssembly
# build only, with emscripten's headers, and are checked against those.
mapfile -t files < <(git ls-files -- '*.cpp' ':!:tests/**' ':!:bench/**' ':!:**/fuzz/**' ':!:**/*fuzz*.cpp')
if [[ ${#files[@]} -eq 0 ]]; then
  echo "tidy: no production sources found"
  echo "tidy: 0 passed, 1 failed"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The compile database without the options that only g++ knows (clang stops
# at an unknown argument).
mkdir -p "$work/db"
sed -E 's/ -fvect-cost-model=[a-z]+//g' "$build/compile_commands.json" >"$work/db/compile_commands.json"
# The web bindings are built for WebAssembly only: they are checked against
# emscripten's headers and libc++ for that target. The page runs on one
# thread, where the warning about statics that are not initialized
# thread-safely does not apply.
web_sysroot=/usr/share/emscripten/cache/sysroot
[[ -d $web_sysroot/include/c++/v1 ]] || scripts/install-web-deps.sh

# One file: its findings go to $work/<n>.log, and an empty $work/<n>.ok marks
# a clean one.
check_one() {
  local n=$1 file=$2
  local -a command
  if grep -qF "\"file\": \"$PWD/$file\"" "$work/db/compile_commands.json"; then
    command=(-p "$work/db" "$file")
  elif [[ $file == web/* ]]; then
    command=(--checks=-bugprone-dynamic-static-initializers "$file" -- -std=c++20 -I"$PWD"
      --target=wasm32-unknown-emscripten -D__EMSCRIPTEN__ -nostdinc++ -isystem "$web_sysroot/include/c++/v1"
      --sysroot="$web_sysroot")
  else
    # Not in the native build: our own drawer, which the Windows build uses.
    command=("$file" -- -std=c++20 -I"$PWD")
  fi
  if clang-tidy-14 --quiet "${command[@]}" >"$work/$n.log" 2>&1; then
    : >"$work/$n.ok"
  fi
}
export -f check_one
export work web_sysroot

for i in "${!files[@]}"; do printf '%s\0%s\0' "$i" "${files[$i]}"; done |
  xargs -0 -n 2 -P "$jobs" bash -c 'check_one "$1" "$2"' _

failed=0
for i in "${!files[@]}"; do
  [[ -f $work/$i.ok ]] && continue
  failed=$((failed + 1))
  echo "== ${files[$i]}"
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$work/$i.log" || true
done
echo "tidy: $((${#files[@]} - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
