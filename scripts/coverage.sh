#!/usr/bin/env bash
# A map of the production lines and branches that the tests reach: builds
# the default build's tests with gcov instrumentation (preset coverage,
# build-coverage/), runs them with ctest and writes an HTML report over the
# production sources (tests, benchmarks and generated files left out) to
# build-coverage/coverage/index.html, with a one-page summary on standard
# output. Not part of scripts/test.sh: it sets no goal and fails no check;
# a failing test is shown but still leaves a report.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
jobs=${VARNAK_JOBS:-$(nproc)}
cmake --preset coverage "${launcher[@]}" >/dev/null
cmake --build --preset coverage -j "$jobs"
# Counts of an earlier run would add to this one's.
find build-coverage -name '*.gcda' -delete
ctest --preset coverage -j "$jobs" || echo "coverage: some tests failed; the report covers the run as it went"

mkdir -p build-coverage/coverage
# Only this build's objects, less CMake's compiler probe (whose source is gone).
gcovr --root . --object-directory build-coverage \
  --exclude-directories 'build-coverage/CMakeFiles/' \
  --exclude 'tests/' --exclude 'bench/' --exclude 'fuzz/' --exclude 'build-coverage/' \
  --exclude-throw-branches --exclude-unreachable-branches \
  --html-details build-coverage/coverage/index.html --print-summary build-coverage
echo "coverage: report in build-coverage/coverage/index.html"
