#!/usr/bin/env bash
# Checks the tools package for script authors on Windows: named after the
# project version, holding exactly its listed files; floorgen.exe the build's,
# giving the native floorgen's bytes and tile table under wine; the explorer
# page working from the unpacked folder in headless Chromium; the guide's
# HTML page with every picture inside, its contents, section links and
# scrolling tables, and its Markdown with every picture beside it; the
# plug-ins' script declarations; the texts with CR LF line ends; what
# floorgen.exe lacks answered with what to use.
#
# Usage: check_tools_package.sh PACKAGE WIN64_BUILD NATIVE_FLOORGEN WINE64
# WINEPREFIX must name a prepared prefix (wine_prefix.sh setup).
set -uo pipefail

package=$1
build=$2
native=$3
wine64=$4
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=-all

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=varnak-tools-$version-windows
check "package is named $name.zip, not $(basename "$package")" \
  test "$(basename "$package")" == "$name.zip" -a -n "$version"
if [[ ! -f $package ]]; then
  echo "FAIL: $package missing"
  echo "tools package: $passed passed, 1 failed"
  exit 1
fi
check "zip integrity" unzip -tqq "$package"

expected_entries="$name/
$name/CHANGELOG.md
$name/DejaVu-fonts-LICENSE.txt
$name/README.txt
$name/explorer.html
$name/floor-area.png
$name/floor-file.schema.json
$name/floor-format.html
$name/floor-format.md
$name/floor-hall-stations.png
$name/floor-hall.png
$name/floor-sector.png
$name/floorgen.exe
$name/scripts/
$name/scripts/varnak.psc
$name/scripts/varnak2.psc
$name/scripts/varnak3.psc
$name/tile-codes.csv
$name/tile-codes.json
$name/tile-codes.md"
entries=$(unzip -Z1 "$package" | LC_ALL=C sort)
check "entries are exactly the tools' listing; found:
$entries" test "$entries" == "$expected_entries"

unzip -q "$package" -d "$work"
tools=$work/$name

check "floorgen.exe is the build's" cmp -s "$build/bin/floorgen.exe" "$tools/floorgen.exe"
crlf_only() { test "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" -a -s "$1"; }
check "the fonts' licence is DejaVu's" cmp -s <(tr -d '\r' <"$tools/DejaVu-fonts-LICENSE.txt") \
  /usr/share/doc/fonts-dejavu-core/copyright
for text in README.txt CHANGELOG.md DejaVu-fonts-LICENSE.txt floor-format.md floor-format.html tile-codes.md \
  tile-codes.json tile-codes.csv floor-file.schema.json; do
  check "$text has CR LF line ends only" crlf_only "$tools/$text"
done
for script in varnak varnak2 varnak3; do
  check "scripts/$script.psc has CR LF line ends only" crlf_only "$tools/scripts/$script.psc"
  check "scripts/$script.psc is the project's declaration" \
    cmp -s <(tr -d '\r' <"$tools/scripts/$script.psc") "$here/../../packaging/scripts/$script.psc"
done
check "readme names version $version" grep -q "^varnak tools $version " "$tools/README.txt"
check "readme says which floorgen commands this build has" grep -q 'commands generate, map, render, survey, find, hash and codes' \
  "$tools/README.txt"

# The guide: the HTML page needs nothing beside it, the Markdown has its pictures beside it.
html=$tools/floor-format.html
check "guide page describes the floor file" grep -q dungeonvalue "$html"
check "guide page embeds its pictures" test "$(grep -o '<img[^>]*src="data:image/png;base64,' "$html" | wc -l)" -ge 1
check "guide page loads nothing from elsewhere" test -z "$(grep -oE '<(img|script|link)[^>]*(src|href)="[^d#][^"]*"' "$html")"
missing=""
for picture in $(grep -o '](floor-[a-z0-9-]*\.png)' "$tools/floor-format.md" | sed 's/^](//; s/)$//'); do
  [[ -f $tools/$picture ]] || missing+=" $picture"
done
check "guide's pictures beside it (missing:$missing)" test -z "$missing"
check "guide's Markdown links pictures" grep -q '](floor-[a-z0-9-]*\.png)' "$tools/floor-format.md"

# floorgen.exe under wine: the version, the tile table and the floors of the native floorgen.
check "floorgen.exe --version prints floorgen $version" \
  test "$("$wine64" "$tools/floorgen.exe" --version | tr -d '\r')" == "floorgen $version"
for format in md json csv; do
  "$native" codes --format "$format" | tr -d '\r' >"$work/native.$format"
  "$wine64" "$tools/floorgen.exe" codes --format "$format" | tr -d '\r' >"$work/exe.$format"
  tr -d '\r' <"$tools/tile-codes.$format" >"$work/zip.$format"
  check "tile-codes.$format is floorgen codes --format $format" cmp -s "$work/native.$format" "$work/zip.$format"
  check "floorgen.exe codes --format $format gives the same table" cmp -s "$work/native.$format" "$work/exe.$format"
done
check "the schema is the project's" cmp -s <(tr -d '\r' <"$tools/floor-file.schema.json") \
  "$here/../../packaging/floor-file.schema.json"
check "floorgen.exe from the package writes the native floors" \
  "$here/compare_floors.sh" "$native" "$tools/floorgen.exe" "$wine64"

# What this floorgen.exe lacks (pictures, where cairo is not built in) is
# missing from its help and answered with what to use instead: one line, exit 2.
absent_answered() {
  local shown=$1 help_args=$2
  shift 2
  # shellcheck disable=SC2086
  if "$wine64" "$tools/floorgen.exe" $help_args --help | tr -d '\r' | grep -q -- "^  $shown "; then
    return 0  # this build has it
  fi
  local err status
  "$wine64" "$tools/floorgen.exe" "$@" >/dev/null 2>"$work/absent.err"
  status=$?
  err=$(tr -d '\r' <"$work/absent.err")
  [[ $status -eq 2 && $(wc -l <<<"$err") -eq 1 && $err == "floorgen: this floorgen was built without"*" on Linux" ]] ||
    { echo "floorgen.exe $*: exit $status: $err"; return 1; }
}
check "floorgen.exe answers render, if it lacks it, with what to use" absent_answered render "" \
  render sector --seed 1 --out "$work/floor.png"
check "floorgen.exe answers survey --plots, if it lacks it, with what to use" absent_answered --plots survey \
  survey sector --count 5 --plots "$work/plots"
check "floorgen.exe lists its commands for a mistyped one" \
  bash -c '"$1" "$2" genrate sector 2>&1 >/dev/null | tr -d "\r" | grep -qF "(did you mean generate?): the commands are generate, "' \
  _ "$wine64" "$tools/floorgen.exe"
check "tile-codes.csv starts with a UTF-8 byte-order mark" test "$(head -c 3 "$tools/tile-codes.csv" | od -An -tx1 | tr -d ' ')" == efbbbf

# The pages from the unpacked folder.
check "explorer.html from the package" node "$here/explorer_from_zip.js" "$tools/explorer.html" "$native" "$version"
check "floor-format.html from the package" node "$here/guide_from_zip.js" "$html"

echo "tools package: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
