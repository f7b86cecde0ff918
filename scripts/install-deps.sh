#!/usr/bin/env bash
# Installs, by Debian package name, what the native build, its tools, tests
# and benchmarks need, when missing. cairo draws floorgen's pictures, with
# the DejaVu fonts for their text; stb (header-only) serves our own drawer
# for builds without cairo (Windows); clang-format checks and formats the C++
# (scripts/check-format.sh, scripts/format.sh) and clang-tidy analyses it
# (scripts/check-tidy.sh); python3-jsonschema checks the sample floor files
# against the floor files' schema; clang with its libFuzzer runtime builds
# the fuzz targets (scripts/fuzz.sh) and gcovr writes the coverage report
# (scripts/coverage.sh).
set -euo pipefail
exec "$(dirname "$0")/install-packages.sh" \
  cmake \
  ninja-build \
  g++ \
  libgtest-dev \
  libgmock-dev \
  libbenchmark-dev \
  libcli11-dev \
  libtcod-dev \
  libxxhash-dev \
  nlohmann-json3-dev \
  pkg-config \
  libcairo2-dev \
  libstb-dev \
  fonts-dejavu-core \
  clang-format \
  clang-tidy \
  python3-jsonschema \
  clang \
  libclang-rt-14-dev \
  gcovr
