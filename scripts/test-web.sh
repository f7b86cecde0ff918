#!/usr/bin/env bash
# The WebAssembly build and its checks: builds build-web/ (scripts/build-web.sh),
# then runs tests/web/ under Node: the explorer page in headless Chromium
# against the native floorgen (which it builds when missing), the guide's
# HTML page (packaging/guide_html.py) in headless Chromium, and the golden
# catalog under Node with the page's own module. Screenshots are kept in
# build-web/artifacts/. Installs the Debian packages it needs when they are
# missing. The last line counts the tests; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

step "WebAssembly build"
page=$(scripts/build-web.sh | tail -1)

step "native floorgen to compare with"
if [[ ! -x build/bin/floorgen ]]; then
  cmake --preset default >/dev/null
fi
cmake --build --preset default -j "${VARNAK_JOBS:-$(nproc)}" --target floorgen >/dev/null

step "page and module tests"
rm -rf build-web/artifacts
mkdir -p build-web/artifacts
status=0
VARNAK_EXPLORER="$page" \
VARNAK_EXPLORER_MODULE="$PWD/build-web/explorer.js" \
VARNAK_FLOORGEN="$PWD/build/bin/floorgen" \
VARNAK_CATALOG="$PWD/tests/data" \
VARNAK_WEB_ARTIFACTS="$PWD/build-web/artifacts" \
  node --test --test-reporter=tap tests/web/ >build-web/tests.tap 2>&1 || status=1
# On success the timings (TAP comments) are enough; on failure, everything.
if [[ $status -eq 0 ]]; then
  grep '^# ' build-web/tests.tap | grep -v '^# Subtest' || true
else
  cat build-web/tests.tap
fi

passed=$(sed -n 's/^# pass //p' build-web/tests.tap)
failed=$(sed -n 's/^# fail //p' build-web/tests.tap)
if [[ -z $passed || -z $failed ]]; then
  status=1
  echo "web: no test results; see build-web/tests.tap"
elif [[ $passed -eq 0 || $failed -ne 0 ]]; then
  status=1
fi
ls build-web/artifacts/*.png >/dev/null 2>&1 || { status=1; echo "web: no screenshot in build-web/artifacts"; }

echo "web: page $page, screenshots in build-web/artifacts, $((SECONDS - started)) s"
echo "web: ${passed:-0} passed, ${failed:-?} failed"
exit $status
