#!/usr/bin/env bash
# Rewrites the golden floor catalog in tests/data with floorgen, for a
# deliberate change of the floors. Every generator and hall floor type gets
# "<name>.hashes" ("<seed> <xxh3-64 of the floor file>") and "<name>.cells"
# (the same seeds' cells, one character each, for the first differing cell),
# over seeds 0..99, 4294967195..4294967295, 2000 seeds spread by a
# multiplicative step, and seeds known to take a fallback; plus one whole
# floor file "<name>_<seed>.floor" each.
# The spread digests of the same generators are recorded with them.
# Usage: scripts/make-catalog.sh [path/to/floorgen [NAME ...]]
#   floorgen defaults to build/bin/floorgen; NAME (area, sector or hall, the
#   hall with every floor type) limits the remaking to those generators, and
#   the other generators' files are kept as they are (default: all).
# VARNAK_DATA_DIR names another folder to write (default tests/data).
set -euo pipefail
cd "$(dirname "$0")/.."
floorgen=${1:-build/bin/floorgen}
(($# == 0)) || shift
generators=("$@")
for generator in "${generators[@]}"; do
  case $generator in
    area | sector | hall) ;;
    *) echo "make-catalog: unknown generator $generator (area, sector or hall)" >&2; exit 2 ;;
  esac
done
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

# Whether a catalog name (area, sector, hall_type2, ...) is to be remade.
chosen() {
  ((${#generators[@]})) || return 0
  local generator
  for generator in "${generators[@]}"; do [[ $1 == "$generator" || $1 == "$generator"_* ]] && return 0; done
  return 1
}

# Everything is made in a folder of its own first; the catalog in tests/data
# is replaced only once every part has been made.
mkdir "$new"
old=()
shopt -s nullglob
for entry in "${kinds[@]}"; do
  IFS='|' read -r name args fallback whole <<<"$entry"
  chosen "$name" || continue
  old+=("$data/$name".hashes "$data/$name".cells "$data/$name"_*.floor)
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
scripts/check-floor-digest.sh "$(dirname "$(dirname "$floorgen")")" --record "$new/spread.digests" "${generators[@]}"
# The old catalog, the names the new one drops included, gives way to the
# new one as a whole: a failure or an interrupt keeps the old one.
((${#generators[@]})) || old=("$data"/*.hashes "$data"/*.cells "$data"/*.floor)
scripts/replace-data-files.sh "$data" "$new" "${old[@]#"$data"/}"
echo "catalog and spread digests written to $data"
