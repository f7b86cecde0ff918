#!/usr/bin/env bash
# Checks the C++ formatting (scripts/check-format.sh; skip with
# VARNAK_SKIP_FORMAT=1), then builds everything and runs every test: the
# optimised build, clang-tidy over every production source with that build's
# compile database (scripts/check-tidy.sh), the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests that run threads
# under ThreadSanitizer (the tsan preset builds only their programs), each fuzz
# target for 30 s (scripts/fuzz.sh; skip with VARNAK_SKIP_FUZZ=1), the
# WebAssembly build with the floor explorer's
# browser tests (scripts/test-web.sh; skip with VARNAK_SKIP_WEB=1), then the
# Windows and 32-bit cross builds with their checks (scripts/test-cross.sh;
# skip with VARNAK_SKIP_CROSS=1). Warnings are errors when CI is set or
# VARNAK_WERROR=ON. Every part runs even when an earlier one failed; the last
# line sums them up and the exit status is non-zero when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

werror=${VARNAK_WERROR:-$([[ -n "${CI:-}" ]] && echo ON || echo OFF)}
jobs=${VARNAK_JOBS:-$(nproc)}

results=()
status=0
# Runs one part; its summary is the last line of its output that matches the
# pattern.
part() {
  local name=$1 pattern=$2
  shift 2
  local log=build-logs/$name.log summary
  mkdir -p build-logs
  if "$@" 2>&1 | tee "$log"; then :; else status=1; fi
  summary=$(grep -E "$pattern" "$log" | tail -1 | sed "s/^$name: //" || true)
  [[ -n $summary ]] || { summary="no result"; status=1; }
  results+=("$name: $summary")
}

# Chained with &&: errexit does not act inside a command that is tested.
preset_tests() {
  local preset=$1
  echo "== $preset build" &&
    cmake --preset "$preset" -DVARNAK_WERROR="$werror" >/dev/null &&
    cmake --build --preset "$preset" -j "$jobs" &&
    echo "== $preset tests" &&
    ctest --preset "$preset" -j "$jobs"
}

if [[ "${VARNAK_SKIP_FORMAT:-0}" != 1 ]]; then
  part format '^format: [0-9]+ passed' scripts/check-format.sh
else
  results+=("format: skipped")
fi

part default '^[0-9]+% tests passed' preset_tests default
# Needs the default build's compile_commands.json.
part tidy '^tidy: [0-9]+ passed' scripts/check-tidy.sh build
for preset in asan tsan; do
  part "$preset" '^[0-9]+% tests passed' preset_tests "$preset"
done

# Each fuzz target for a short while from its seed corpus (scripts/fuzz.sh).
if [[ "${VARNAK_SKIP_FUZZ:-0}" != 1 ]]; then
  part fuzz '^fuzz: [0-9]+ passed' scripts/fuzz.sh all "${VARNAK_FUZZ_SECONDS:-30}"
else
  results+=("fuzz: skipped")
fi

if [[ "${VARNAK_SKIP_WEB:-0}" != 1 ]]; then
  part web '^web: [0-9]+ passed' scripts/test-web.sh
else
  results+=("web: skipped")
fi

if [[ "${VARNAK_SKIP_CROSS:-0}" != 1 ]]; then
  part cross '^cross: [0-9]+ passed' scripts/test-cross.sh
else
  results+=("cross: skipped")
fi

echo "== summary"
printf '%s\n' "${results[@]}"
# One closing count over every part: ctest says "N% tests passed, F tests
# failed out of T", the scripted parts "N passed, F failed".
passed=0
failed=0
for result in "${results[@]}"; do
  if [[ $result =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  elif [[ $result =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
  fi
done
if [[ $status -ne 0 && $failed -eq 0 ]]; then failed=1; fi  # a part that failed without counting
echo "test.sh: $passed passed, $failed failed"
exit $status
