#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (preset fuzz, clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, build-fuzz/) and runs one
# of them, or each in turn with "all", for SECONDS from its seed corpus in
# fuzz/corpus/NAME/. The committed corpus is only read: inputs the fuzzer
# finds go to build-fuzz/scratch/NAME/, and an input that breaks a target to
# build-fuzz/findings/NAME/ (add it to the corpus once fixed, as a regression
# case). The last line says "fuzz: N passed, M failed".
#   scripts/fuzz.sh options 600     # one target for ten minutes
#   scripts/fuzz.sh all 30          # each target for 30 s (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(floor_file scene_json options script_arguments console_words output_lookup judge_floor)
usage() {
  echo "usage: scripts/fuzz.sh NAME|all SECONDS  (NAME: ${targets[*]})" >&2
  exit 2
}
[[ $# -eq 2 && $2 =~ ^[0-9]+$ && $2 -gt 0 ]] || usage
if [[ $1 == all ]]; then
  chosen=("${targets[@]}")
else
  [[ " ${targets[*]} " == *" $1 "* ]] || { echo "fuzz.sh: no target '$1'" >&2; usage; }
  chosen=("$1")
fi
seconds=$2

scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
werror=${VARNAK_WERROR:-$([[ -n "${CI:-}" ]] && echo ON || echo OFF)}
cmake --preset fuzz "${launcher[@]}" -DVARNAK_WERROR="$werror" >/dev/null
cmake --build --preset fuzz -j "${VARNAK_JOBS:-$(nproc)}" --target "${chosen[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
passed=0
failed=0
for name in "${chosen[@]}"; do
  # Absolute: output_lookup works in a scratch folder of its own.
  scratch=$PWD/build-fuzz/scratch/$name findings=$PWD/build-fuzz/findings/$name
  mkdir -p "$scratch" "$findings"
  echo "== fuzz $name (${seconds} s)"
  # A floor's numbers take 2309 bytes; the first folder is where new inputs go.
  if build-fuzz/bin/fuzz_"$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" "$PWD/fuzz/corpus/$name"; then
    echo "fuzz $name: passed"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAILED; the input is in build-fuzz/findings/$name/"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
