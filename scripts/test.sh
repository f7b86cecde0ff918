#!/usr/bin/env bash
# Builds everything and runs every test twice: in the optimised build and
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors
# when CI is set (as on the CI machine) or VARNAK_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

werror=${VARNAK_WERROR:-$([[ -n "${CI:-}" ]] && echo ON || echo OFF)}
jobs=${VARNAK_JOBS:-$(nproc)}

for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DVARNAK_WERROR="$werror" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
