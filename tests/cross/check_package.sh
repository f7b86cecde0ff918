#!/usr/bin/env bash
# Checks the mod package: named after the project version, laid out exactly
# as a player installs it (the empty DungeonData folder included), holding
# the 32-bit plug-ins of the build with their tables intact, the plug-ins'
# script declarations, the readme and the floor-format guide with the
# pictures it links beside it.
#
# Usage: check_package.sh PACKAGE WIN32_BUILD OBJDUMP
set -uo pipefail

package=$1
build=$2
objdump=$3
here=$(cd "$(dirname "$0")" && pwd)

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
check "package is named varnak-$version.zip, not $(basename "$package")" \
  test "$(basename "$package")" == "varnak-$version.zip" -a -n "$version"
if [[ ! -f $package ]]; then
  echo "FAIL: $package missing"
  echo "package: $passed passed, 1 failed"
  exit 1
fi
check "zip integrity" unzip -tqq "$package"

expected_entries='Data/
Data/SKSE/
Data/SKSE/Plugins/
Data/SKSE/Plugins/DungeonData/
Data/SKSE/Plugins/varnak.dll
Data/SKSE/Plugins/varnak2.dll
Data/SKSE/Plugins/varnak3.dll
Data/Scripts/
Data/Scripts/Source/
Data/Scripts/Source/varnak.psc
Data/Scripts/Source/varnak2.psc
Data/Scripts/Source/varnak3.psc
varnak-floor-area.png
varnak-floor-format.md
varnak-floor-hall-stations.png
varnak-floor-hall.png
varnak-floor-sector.png
varnak-readme.txt'
entries=$(unzip -Z1 "$package" | LC_ALL=C sort)
check "entries are exactly the player's layout; found:
$entries" test "$entries" == "$expected_entries"

unzip -q "$package" -d "$work/game"
plugins=$work/game/Data/SKSE/Plugins
check "DungeonData unpacks as an empty folder" \
  test -d "$plugins/DungeonData" -a -z "$(ls -A "$plugins/DungeonData" 2>/dev/null)"

# The link time in a PE header (COFF header, 8 bytes past the offset that
# the DOS header holds at 0x3C).
pe_timestamp() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tu4 -j$((header + 8)) -N4 "$1" | tr -d ' '
}

# The packed DLLs are the build's, stripped of their symbol table only.
for name in varnak varnak2 varnak3; do
  SOURCE_DATE_EPOCH=$(pe_timestamp "$plugins/$name.dll") \
    "${objdump/objdump/strip}" --strip-unneeded -o "$work/$name.dll" "$build/plugins/$name.dll"
  check "$name.dll is the build's plug-in" cmp -s "$work/$name.dll" "$plugins/$name.dll"
done
check "packed plug-ins: export and import tables" \
  "$here/check_pe_tables.sh" "$objdump" pei-i386 plugin "$plugins/varnak.dll" "$plugins/varnak2.dll" "$plugins/varnak3.dll"

readme=$work/game/varnak-readme.txt
check "readme names version $version" grep -q "^varnak $version " "$readme"
check "readme has CR LF line ends only" test "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")"
guide=$work/game/varnak-floor-format.md
check "guide has CR LF line ends only" test "$(grep -c $'\r$' "$guide")" -eq "$(wc -l <"$guide")"
check "guide describes the floor file" grep -q dungeonvalue "$guide"
links=$(grep -o '!\[[^]]*\]([^)]*)' "$guide" | sed 's/.*](//; s/)$//')
missing=""
for picture in $links; do
  [[ -f $work/game/$picture ]] || missing+=" $picture"
done
check "guide links pictures" test -n "$links"
check "guide's pictures beside it (missing:$missing)" test -z "$missing"
# The script declarations as kept, with CR LF for the game's Windows tools.
for script in varnak varnak2 varnak3; do
  source=$work/game/Data/Scripts/Source/$script.psc
  check "$script.psc has CR LF line ends only" test "$(grep -c $'\r$' "$source")" -eq "$(wc -l <"$source")" -a -s "$source"
  check "$script.psc is packaging/scripts/$script.psc" \
    cmp -s <(tr -d '\r' <"$source") "$here/../../packaging/scripts/$script.psc"
done
# shellcheck disable=SC1003 # a Windows path, backslashes and all
check "readme tells about the DungeonData folder" grep -qF 'Data\SKSE\Plugins\DungeonData\' "$readme"

echo "package: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
