#!/usr/bin/env bash
# Rewrites the golden floor catalog in tests/data with floorgen, for a
# deliberate change of the floors. Every generator and hall floor type gets
# "<name>.hashes" ("<seed> <xxh3-64 of the floor file>") and "<name>.cells"
# (the same seeds' cells, one character each, for the first differing cell),
# over seeds 0..99, 4294967195..4294967295, 2000 seeds spread by a
# multiplicative step, and seeds known to take a fallback; plus one whole
# floor file "<name>_<seed>.floor" each.
# Usage: scripts/make-catalog.sh [path/to/floorgen]   (default build/bin/floorgen)
# VARNAK_DATA_DIR names another folder to write (default tests/data).
set -euo pipefail
cd "$(dirname "$0")/.."
floorgen=${1:-build/bin/floorgen}
data=${VARNAK_DATA_DIR:-tests/data}
tmp=$(mktemp -d)
# The new set is made inside the data folder, so that putting it in place
# is a rename of each file, never a copy that can stop half-way.
new=$data/.catalog-new.$$
trap 'rm -rf "$tmp" "$new"' EXIT

spread_step=2654435761  # odd, near 2^32 / golden ratio: neighbours far apart

# name | generator arguments | seeds that take a fallback | seed of the whole file
kinds=(
  "area|area|74321 1134669|74321"
  "sector|sector||4294967295"
  "hall_type-1|hall --floor-type -1||0"
  "hall_type0|hall --floor-type 0||4294967295"
  "hall_type1|hall --floor-type 1||1"
  "hall_type2|hall --floor-type 2|8074 8212|8074"
  "hall_type3|hall --floor-type 3||4294967295"
)

# Everything is made in a folder of its own first; the catalog in tests/data
# is replaced only once every part has been made.
mkdir "$new"
for entry in "${kinds[@]}"; do
  IFS='|' read -r name args fallback whole <<<"$entry"
  ranges=("--from 0 --count 100" "--from 4294967195 --count 101"
          "--from $spread_step --step $spread_step --count 2000")
  for seed in $fallback; do ranges+=("--from $seed --count 1"); done
  for range in "${ranges[@]}"; do
    # shellcheck disable=SC2086
    "$floorgen" survey $args $range --threads 2 --catalog "$tmp/h" --cells "$tmp/c" >/dev/null
    cat "$tmp/h" >>"$new/$name.hashes"
    cat "$tmp/c" >>"$new/$name.cells"
  done
  # shellcheck disable=SC2086
  "$floorgen" generate $args --seed "$whole" --out "$new/${name}_$whole.floor"
done
# The wide spread of seeds is recorded with the same floors.
scripts/check-floor-digest.sh "$(dirname "$(dirname "$floorgen")")" --record "$new/spread.digests"
# The old catalog, the names the new one drops included, gives way to the
# new one as a whole: a failure or an interrupt keeps the old one.
shopt -s nullglob
old=("$data"/*.hashes "$data"/*.cells "$data"/*.floor)
scripts/replace-data-files.sh "$data" "$new" "${old[@]#"$data"/}"
echo "catalog and spread digests written to $data"
