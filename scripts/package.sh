#!/usr/bin/env bash
# Builds the 32-bit Windows plug-ins, installs them with cmake --install into
# a staging folder and packs that as a player installs it:
# build-win32/varnak-<version>.zip, the version being the CMake project's.
# Prints the package's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-cross-deps.sh >/dev/null

jobs=${VARNAK_JOBS:-$(nproc)}
build="build-win32"
strip=i686-w64-mingw32-strip

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target varnak varnak2 varnak3

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "package: no project version in $build/CMakeCache.txt" >&2; exit 1; }
package=$build/varnak-$version.zip

# The same sources give the same archive: one fixed time for the files, the
# DLL headers (strip stamps them with SOURCE_DATE_EPOCH) and the zip entries,
# a fixed entry order and no extra attributes.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
epoch=$SOURCE_DATE_EPOCH

stage=$build/package
rm -rf "$stage" "$package"
# The player's layout, from the install rules (packaging/CMakeLists.txt).
cmake --install "$build" --prefix "$stage" >/dev/null
plugins=$stage/Data/SKSE/Plugins
for name in varnak varnak2 varnak3; do
  # Without the symbol table: the export table, which the extender reads, stays.
  "$strip" --strip-unneeded "$plugins/$name.dll"
done

find "$stage" -exec touch -h -d "@$epoch" {} +
# Named one by one, without recursion: folders (above all the empty
# DungeonData/, which must survive unpacking) get entries of their own.
(
  cd "$stage"
  TZ=UTC zip -q -X "../varnak-$version.zip" \
    varnak-readme.txt varnak-floor-format.md \
    Data/ Data/SKSE/ Data/SKSE/Plugins/ \
    Data/SKSE/Plugins/varnak.dll Data/SKSE/Plugins/varnak2.dll Data/SKSE/Plugins/varnak3.dll \
    Data/SKSE/Plugins/DungeonData/
)
echo "$package"
