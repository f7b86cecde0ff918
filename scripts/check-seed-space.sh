#!/usr/bin/env bash
# Re-checks the digests of whole seed spaces recorded in
# tests/data/seed-space.digests: for each generator and hall floor type,
# `floorgen survey --all --digest` over its 2^31 distinct floors (seeds 0 to
# 2147483647; seed s + 2^31 gives the floor of s), every rule checked. One
# name takes from about 20 minutes (a hall) to about an hour (area, sector)
# of both cores, which is why ctest runs only scripts/check-floor-digest.sh.
#   scripts/check-seed-space.sh [--build DIR] [--reports DIR] [NAME ...]
#                  compares (NAME: area sector hall0 hall1 hall2 hall3;
#                  default all of them)
#   scripts/check-seed-space.sh --record [--build DIR] [--reports DIR] [NAME ...]
#                  writes the named lines of the reference instead, and
#                  keeps each report as tests/data/seed-space/NAME.json
# Each survey's report goes to the reports folder (default
# build-logs/seed-space) as NAME.json: the figures of the guide's atlas.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
reports=build-logs/seed-space
record=0
names=()
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --reports) reports=$2; shift 2 ;;
    --record) record=1; shift ;;
    -*) echo "check-seed-space: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
((${#names[@]})) || names=(area sector hall0 hall1 hall2 hall3)
data=${VARNAK_DATA_DIR:-tests/data}
reference=$data/seed-space.digests
mkdir -p "$reports"

status=0
for name in "${names[@]}"; do
  case $name in
    area | sector) kind=("$name") ;;
    hall[0-9]*) kind=(hall --floor-type "${name#hall}") ;;
    *) echo "check-seed-space: unknown name $name" >&2; exit 2 ;;
  esac
  report=$reports/$name.json
  "$build/bin/floorgen" survey "${kind[@]}" --all --digest --report "$report" >"$reports/$name.txt"
  digest=$(sed -n 's/^digest: \([0-9a-f]\{16\}\) .*/\1/p' "$reports/$name.txt")
  [[ -n $digest ]] || { echo "check-seed-space: $name: no digest" >&2; exit 1; }
  if ((record)); then
    # The other names' lines are kept; this one's line and its report are
    # staged in the data folder and replace the old pair together.
    stage=$data/.seed-space-new.$$
    trap 'rm -rf "$stage"' EXIT
    mkdir -p "$stage/seed-space"
    { grep -v "^$name " "$reference" 2>/dev/null || true; echo "$name $digest"; } | sort >"$stage/seed-space.digests"
    cp "$report" "$stage/seed-space/$name.json"
    scripts/replace-data-files.sh "$data" "$stage"
    echo "$name $digest recorded"
  elif grep -qx "$name $digest" "$reference"; then
    echo "$name $digest matches"
  else
    echo "$name: digest $digest differs from $reference ($(grep "^$name " "$reference" || echo none)):" \
      "narrow it down with floorgen survey --from/--count --digest against a build that matches" >&2
    status=1
  fi
done
exit $status
