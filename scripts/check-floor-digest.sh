#!/usr/bin/env bash
# Checks that the generators of a build still make exactly the floors of the
# recorded reference: the digests of 200101 spread seeds per generator
# (bench/floor_digest.expected), and, when a file of floorgen output digests
# from an earlier build is given, the floor files floorgen writes for its seeds.
#   scripts/check-floor-digest.sh [BUILD_DIR [FLOORGEN_REFERENCE]]
#   scripts/check-floor-digest.sh build --record FILE   writes such a file
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

floorgen_digests() {
  for i in $(seq 0 299); do
    local s=$(( (i * 2654435761) % 4294967296 ))
    for k in area sector; do
      echo "$k $s $("$build/bin/floorgen" generate "$k" --seed "$s" --out - | md5sum | cut -c1-16)"
    done
    for t in -1 0 1 2 3; do
      echo "hall$t $s $("$build/bin/floorgen" generate hall --seed "$s" --floor-type "$t" --out - | md5sum | cut -c1-16)"
    done
  done
}

if [[ "${2:-}" == --record ]]; then
  floorgen_digests > "$3"
  exit 0
fi

if ! diff <("$build/bin/floor_digest") bench/floor_digest.expected; then
  echo "floor digests differ from bench/floor_digest.expected" >&2
  exit 1
fi
echo "floor digests match"

if [[ -n "${2:-}" ]]; then
  if ! diff <(floorgen_digests) "$2" >/dev/null; then
    echo "floorgen floor files differ from $2" >&2
    exit 1
  fi
  echo "floorgen floor files match"
fi
