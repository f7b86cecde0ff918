#!/usr/bin/env bash
# The cross builds and their runs, against the native build:
#   - build-m32: the whole project built with g++ -m32, its unit and
#     end-to-end tests run under qemu-i386;
#   - build-win32: the 32-bit Windows plug-ins (MinGW-w64 i686) and the mod
#     package, with their export and import tables and the version resources
#     of every Windows build and package checked, and the tools
#     package beside it (floorgen.exe of build-win64, the explorer page of
#     build-web), its floorgen.exe run under wine64 and its page in Chromium;
#   - build-win64: the 64-bit Windows build (MinGW-w64 x86_64) of floorgen,
#     plugin-host and the plug-ins, run under wine64;
#   - build-cross-native: the native floorgen that every floor is compared with.
# Installs the Debian packages it needs when they are missing. Exits non-zero
# on any failure; the last line counts the tests of both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
jobs=${VARNAK_JOBS:-$(nproc)}
# Warnings are errors in every cross build: they catch 32-bit narrowing.
werror=ON

step() { echo "== $* ($((SECONDS - started)) s)"; }

step "packages"
scripts/install-deps.sh
scripts/install-cross-deps.sh

step "GoogleTest for -m32"
# Debian ships GoogleTest's sources; the 32-bit build needs its own copy.
gtest_m32=build-cross-deps/gtest-m32
if [[ ! -f $gtest_m32/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B build-cross-deps/gtest-m32-build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/linux-m32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$gtest_m32" >/dev/null
  cmake --build build-cross-deps/gtest-m32-build -j "$jobs" >/dev/null
  cmake --install build-cross-deps/gtest-m32-build >/dev/null
fi

step "native reference build"
cmake -S . -B build-cross-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNAK_WERROR=$werror \
  -DVARNAK_BUILD_TESTS=OFF -DVARNAK_BUILD_BENCH=OFF >/dev/null
cmake --build build-cross-native -j "$jobs" --target floorgen

for preset in m32 win64; do
  step "$preset build"
  cmake --preset "$preset" -DVARNAK_WERROR=$werror >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

step "win32 build and mod package"
cmake --preset win32 -DVARNAK_WERROR=$werror >/dev/null
cmake --build --preset win32 -j "$jobs"
packages=$(scripts/package.sh | tail -2)
package=$(head -1 <<<"$packages")
tools_package=$(tail -1 <<<"$packages")
echo "packages: $package $tools_package"

summaries=()
status=0

step "m32 tests under qemu-i386"
ctest --preset m32 -j "$jobs" | tee build-m32/ctest.out || status=1
summaries+=("$(grep -E '^[0-9]+% tests passed' build-m32/ctest.out || true)")

step "cross checks"
cmake -S tests/cross -B build-cross-tests -G Ninja \
  -DVARNAK_NATIVE_BUILD="$PWD/build-cross-native" \
  -DVARNAK_M32_BUILD="$PWD/build-m32" \
  -DVARNAK_WIN32_BUILD="$PWD/build-win32" \
  -DVARNAK_WIN64_BUILD="$PWD/build-win64" \
  -DVARNAK_PACKAGE="$PWD/$package" \
  -DVARNAK_TOOLS_PACKAGE="$PWD/$tools_package" >/dev/null
ctest --test-dir build-cross-tests -j "$jobs" --output-on-failure --no-tests=error |
  tee build-cross-tests/ctest.out || status=1
summaries+=("$(grep -E '^[0-9]+% tests passed' build-cross-tests/ctest.out || true)")

# ctest's own lines read "N% tests passed, F tests failed out of T".
passed=0
failed=0
for summary in "${summaries[@]}"; do
  if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    status=1
  fi
done
[[ $passed -gt 0 ]] || status=1

echo "cross: all builds and runs in $((SECONDS - started)) s"
echo "cross: $passed passed, $failed failed"
exit $status
