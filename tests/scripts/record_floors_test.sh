#!/usr/bin/env bash
# scripts/record-floors.sh refuses a wrong command line in one line without
# touching the data, and records one generator's catalog, spread digests and
# guide figures into a copy of tests/data and a small guide: that
# generator's files and figures come back to the build's floors, the other
# generators' stay as they were (even when wrong), and it names exactly the
# files it changed, or says that none did.
#   tests/scripts/record_floors_test.sh PROJECT_DIR BUILD_DIR
set -uo pipefail
project=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
record=$project/scripts/record-floors.sh
reference=$project/tests/data
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
data=$root/data
cp -r "$reference" "$data"
export VARNAK_DATA_DIR=$data
# A guide with wrong figures: two of the area's (one read from a file an
# area command wrote) and one of the sector's.
guide=$root/guide.md
export VARNAK_GUIDE=$guide
cat >"$guide" <<'GUIDE'
A guide.

    floorgen survey area --from 0 --count 100 --digest     # digest: 0000000000000000
    floorgen survey sector --from 0 --count 100 --digest   # digest: 0000000000000000
    floorgen generate area --seed 5 --out a.json
    floorgen hash a.json                                    # 0000000000000000 a.json
GUIDE
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
snapshot() { (cd "$data" && find . -type f | LC_ALL=C sort | xargs sha256sum); }

# Command lines refused: ARGUMENTS|EXIT|what the one line says.
refused=(
  '|2|name the generators whose rules changed'
  '--bogus area|2|unknown option --bogus'
  'areas|2|unknown name areas'
  'area --build|2|--build needs a folder'
  "--no-build --build $root/nowhere sector|1|no floorgen in $root/nowhere/bin"
  "--build $root/nowhere hall|1|$root/nowhere is no configured build"
)
untouched=$(snapshot; sha256sum <"$guide")
for case in "${refused[@]}"; do
  IFS='|' read -r arguments exit says <<<"$case"
  # shellcheck disable=SC2086
  err=$("$record" $arguments 2>&1 >/dev/null)
  status=$?
  [[ $status == "$exit" ]] || fail "'$arguments': exit $status, not $exit"
  [[ $err == "record-floors: $says"* && $err != *$'\n'* ]] || fail "'$arguments': said '$err', not one line '$says'"
  [[ $(snapshot; sha256sum <"$guide") == "$untouched" ]] || fail "'$arguments': the data folder or the guide changed"
done

# The area's files broken and one missing, the sector's broken too.
sed -i '1s/ [0-9a-f]*$/ 0000000000000000/' "$data/area.hashes" "$data/sector.hashes"
echo >>"$data/area_74321.floor"
rm "$data/area.cells"
sed -i 's/^\(area\|sector\) .*/\1 0000000000000000/' "$data/spread.digests"
sector_before=$(sha256sum <"$data/sector.hashes")
spread_sector_before=$(grep '^sector ' "$data/spread.digests")

out=$("$record" --no-build --build "$build" area 2>"$root/err")
status=$?
[[ $status == 0 ]] || fail "recording the area: exit $status: $(tail -3 "$root/err")"
for file in area.hashes area.cells area_74321.floor; do
  cmp -s "$data/$file" "$reference/$file" || fail "$file is not the build's area floors"
done
[[ $(grep '^area ' "$data/spread.digests") == $(grep '^area ' "$reference/spread.digests") ]] ||
  fail "the area's spread digest is not the build's: $(grep '^area ' "$data/spread.digests")"
[[ $(grep -v '^\(area\|sector\) ' "$data/spread.digests") == $(grep -v '^\(area\|sector\) ' "$reference/spread.digests") ]] ||
  fail "the halls' spread digests changed"
[[ $(sha256sum <"$data/sector.hashes") == "$sector_before" ]] || fail "sector.hashes was recorded with the area"
[[ $(grep '^sector ' "$data/spread.digests") == "$spread_sector_before" ]] ||
  fail "the sector's spread digest was recorded with the area"
area_digest=$("$build/bin/floorgen" survey area --from 0 --count 100 --digest | sed -n 's/^digest: \([0-9a-f]*\).*/\1/p')
"$build/bin/floorgen" generate area --seed 5 --out "$root/a.json"
area_hash=$(cd "$root" && "$build/bin/floorgen" hash a.json)
[[ $(sed -n 3p "$guide") == *"# digest: $area_digest" ]] || fail "the area's digest figure: $(sed -n 3p "$guide")"
[[ $(sed -n 4p "$guide") == *"# digest: 0000000000000000" ]] || fail "the sector's figure was recorded with the area"
[[ $(sed -n 6p "$guide") == *"# $area_hash" ]] || fail "the hash of the area's file: $(sed -n 6p "$guide")"
named=$(sed -n 's/^  \(\/.*\)$/\1/p' <<<"$out")
expected=$(printf '%s\n' "$data"/{area.cells,area.hashes,area_74321.floor,spread.digests} "$guide" | LC_ALL=C sort)
[[ $named == "$expected" ]] || fail "named as changed:"$'\n'"$named"$'\n'"not:"$'\n'"$expected"
[[ $out == *"git add -A -- "*"$data/spread.digests"* ]] || fail "no command to commit the changes: $out"

recorded=$(snapshot; sha256sum <"$guide")
out=$("$record" --no-build --build "$build" area 2>/dev/null)
status=$?
[[ $status == 0 && $out == "record-floors: nothing changed"* ]] || fail "a second recording: exit $status: $out"
[[ $(snapshot; sha256sum <"$guide") == "$recorded" ]] || fail "a second recording changed the data or the guide"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "record-floors refused, recorded and named as expected"
