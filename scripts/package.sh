#!/usr/bin/env bash
# Builds the 32-bit Windows plug-ins, installs them with cmake --install into
# a staging folder and packs that as a player installs it:
# build-win32/varnak-<version>.zip, the version being the CMake project's.
# Beside it, build-win32/varnak-tools-<version>-windows.zip for script
# authors: the 64-bit Windows floorgen.exe (build-win64), the explorer page
# (build-web, scripts/build-web.sh), the guide as one HTML page and as
# Markdown with its pictures, the tile table, the floor files' schema and the
# plug-ins' script declarations.
# Prints the mod package's path on its second-last line and the tools
# package's on its last. Each step is named on standard error as it starts,
# with its time when it ends; a step's own output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
# Runs one step with its output kept aside: standard output in $output,
# standard error in $errors.
step() {
  local what=$1 started=$SECONDS status=0
  shift
  printf '== %s ...' "$what" >&2
  "$@" >"$output" 2>"$errors" || status=$?
  if [[ $status -ne 0 ]]; then
    printf ' failed after %d s:\n' $((SECONDS - started)) >&2
    tail -n 30 "$output" >&2
    tail -n 30 "$errors" >&2
    exit "$status"
  fi
  printf ' %d s\n' $((SECONDS - started)) >&2
}

step "installing the build's packages (when missing)" scripts/install-deps.sh
step "installing the cross compilers, wine and zip (when missing)" scripts/install-cross-deps.sh

jobs=${VARNAK_JOBS:-$(nproc)}
build="build-win32"
strip=i686-w64-mingw32-strip

step "configuring the 32-bit Windows build" cmake --preset win32
step "building the 32-bit Windows plug-ins" cmake --build --preset win32 -j "$jobs" --target varnak varnak2 varnak3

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
step "installing the plug-ins into $stage" cmake --install "$build" --prefix "$stage"
plugins=$stage/Data/SKSE/Plugins
for name in varnak varnak2 varnak3; do
  # Without the symbol table: the export table, which the extender reads, stays.
  "$strip" --strip-unneeded "$plugins/$name.dll"
done

find "$stage" -exec touch -h -d "@$epoch" {} +
# Named one by one, without recursion: folders (above all the empty
# DungeonData/, which must survive unpacking) get entries of their own.
printf '== packing %s\n' "$package" >&2
(
  cd "$stage"
  TZ=UTC zip -q -X "../varnak-$version.zip" \
    varnak-readme.txt varnak-floor-format.md \
    Data/ Data/SKSE/ Data/SKSE/Plugins/ \
    Data/SKSE/Plugins/varnak.dll Data/SKSE/Plugins/varnak2.dll Data/SKSE/Plugins/varnak3.dll \
    Data/SKSE/Plugins/DungeonData/ \
    Data/Scripts/ Data/Scripts/Source/ \
    Data/Scripts/Source/varnak.psc Data/Scripts/Source/varnak2.psc Data/Scripts/Source/varnak3.psc \
    varnak-floor-area.png varnak-floor-hall-stations.png varnak-floor-hall.png varnak-floor-sector.png
)

# ---- the tools for script authors ----

step "installing emscripten, Node and chromium (when missing)" scripts/install-web-deps.sh
step "configuring the 64-bit Windows build" cmake --preset win64
step "building the 64-bit Windows floorgen" cmake --build --preset win64 -j "$jobs" --target floorgen
step "building the explorer page" scripts/build-web.sh
page=$(tail -n 1 "$output")
# The tile table comes from a floorgen of this machine: the same table as
# floorgen.exe's (the test compares them).
native=${VARNAK_NATIVE_BUILD:-build-cross-native}
if [[ ! -x $native/bin/floorgen ]]; then
  step "configuring the native build for the tile table" \
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNAK_BUILD_TESTS=OFF -DVARNAK_BUILD_BENCH=OFF
fi
step "building the native floorgen for the tile table" cmake --build "$native" -j "$jobs" --target floorgen

tools_name=varnak-tools-$version-windows
tools_package=$build/$tools_name.zip
tools=$build/tools-package/$tools_name
rm -rf "$build/tools-package" "$tools_package"
mkdir -p "$tools"
cp build-win64/bin/floorgen.exe "$tools/"
cp "$page" "$tools/explorer.html"
pictures=()
for picture in $(grep -o '](floor-[a-z0-9-]*\.png)' docs/floor-format.md | sed 's/^](//; s/)$//' | sort -u); do
  cp "docs/$picture" "$tools/"
  pictures+=("$tools_name/$picture")
done
to_crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
to_crlf docs/floor-format.md "$tools/floor-format.md"
to_crlf CHANGELOG.md "$tools/CHANGELOG.md"
# floorgen.exe carries the DejaVu fonts for its pictures: their licence goes with it.
to_crlf /usr/share/doc/fonts-dejavu-core/copyright "$tools/DejaVu-fonts-LICENSE.txt"
step "making the guide's HTML page" /usr/bin/python3 packaging/guide_html.py docs/floor-format.md \
  "$tools/floor-format.html" "varnak $version: the floor files, a guide for script authors"
sed "s/@VERSION@/$version/g" packaging/TOOLS-README.txt >"$tools/README.tmp"
to_crlf "$tools/README.tmp" "$tools/README.txt"
rm "$tools/README.tmp"
for format in md json csv; do
  "$native/bin/floorgen" codes --format "$format" >"$tools/tile-codes.$format.tmp"
  to_crlf "$tools/tile-codes.$format.tmp" "$tools/tile-codes.$format"
  rm "$tools/tile-codes.$format.tmp"
done
to_crlf packaging/floor-file.schema.json "$tools/floor-file.schema.json"
# The script declarations, for the author's own script compiler.
mkdir "$tools/scripts"
declarations=()
for script in varnak varnak2 varnak3; do
  to_crlf "packaging/scripts/$script.psc" "$tools/scripts/$script.psc"
  declarations+=("$tools_name/scripts/$script.psc")
done

find "$build/tools-package" -exec touch -h -d "@$epoch" {} +
printf '== packing %s\n' "$tools_package" >&2
(
  cd "$build/tools-package"
  TZ=UTC zip -q -X "../$tools_name.zip" "$tools_name/" \
    "$tools_name/README.txt" "$tools_name/CHANGELOG.md" "$tools_name/DejaVu-fonts-LICENSE.txt" \
    "$tools_name/floorgen.exe" "$tools_name/explorer.html" \
    "$tools_name/floor-format.html" "$tools_name/floor-format.md" "${pictures[@]}" \
    "$tools_name/tile-codes.md" "$tools_name/tile-codes.json" "$tools_name/tile-codes.csv" \
    "$tools_name/floor-file.schema.json" "$tools_name/scripts/" "${declarations[@]}"
)
echo "$package"
echo "$tools_package"
