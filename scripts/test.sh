#!/usr/bin/env bash
# Builds everything and runs every test: the optimised build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows and
# 32-bit cross builds with their checks (scripts/test-cross.sh; skip them with
# VARNAK_SKIP_CROSS=1). Warnings are errors when CI is set or VARNAK_WERROR=ON.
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

if [[ "${VARNAK_SKIP_CROSS:-0}" != 1 ]]; then
  scripts/test-cross.sh
fi
