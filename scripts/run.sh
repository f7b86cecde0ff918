#!/usr/bin/env bash
# The main job: builds floorgen and prints a freshly generated floor of every
# generator (each seed goes to standard error first, so the floor can be made
# again with --seed).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target floorgen

for kind in area sector; do
  echo "== $kind"
  build/bin/floorgen map "$kind"
done
for floor_type in 0 1 2; do
  echo "== hall, floor type $floor_type"
  build/bin/floorgen map hall --floor-type "$floor_type"
done
