#!/usr/bin/env bash
# Checks that a build's generators still make exactly the recorded floors
# over a wide spread of seeds: the catalog lines of 200000 seeds per generator
# and hall floor type (seeds i * 2654435761, as floorgen survey --step takes
# them), each set reduced to one digest, against tests/data/spread.digests.
# The golden catalog pins fewer seeds cell by cell; this covers many more.
#   scripts/check-floor-digest.sh [BUILD_DIR]            compares
#   scripts/check-floor-digest.sh BUILD_DIR --record [FILE [GENERATOR ...]]
#                                 rewrites the reference (or writes FILE);
#                                 with GENERATORs (area, sector, hall) only
#                                 their lines are made again, the others
#                                 taken from the reference
# VARNAK_DATA_DIR names the reference's folder (default tests/data).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reference=${VARNAK_DATA_DIR:-tests/data}/spread.digests
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
names=(area sector hall-1 hall0 hall1 hall2 hall3)

# Lines "NAME DIGEST" for the names given, in the reference's order.
digests() {
  local name kind
  for name in "$@"; do
    kind=(${name%%[-0-9]*})
    [[ $name == hall* ]] && kind+=(--floor-type "${name#hall}")
    "$build/bin/floorgen" survey "${kind[@]}" --step 2654435761 --count 200000 --catalog "$lines" >/dev/null
    echo "$name $(sha256sum <"$lines" | cut -c1-16)"
  done
}

if [[ "${2:-}" == --record ]]; then
  # Replaced only when every digest has been made, by a rename in the
  # target's own folder (a move from another file system would copy).
  target=${3:-$reference}
  generators=("${@:4}")
  for generator in "${generators[@]}"; do
    [[ $generator == area || $generator == sector || $generator == hall ]] ||
      { echo "check-floor-digest: unknown generator $generator (area, sector or hall)" >&2; exit 2; }
  done
  staged=$(dirname "$target")/.$(basename "$target").new.$$
  trap 'rm -f "$lines" "$staged"' EXIT
  if ((${#generators[@]} == 0)); then
    digests "${names[@]}" >"$staged"
  else
    for name in "${names[@]}"; do
      generator=${name%%[-0-9]*}
      if [[ " ${generators[*]} " == *" $generator "* ]]; then
        digests "$name"
      elif ! grep "^$name " "$reference"; then
        echo "check-floor-digest: $reference has no line for $name: record every generator" >&2
        exit 1
      fi
    done >"$staged"
  fi
  mv "$staged" "$target"
  exit 0
fi
if ! diff <(digests "${names[@]}") "$reference"; then
  echo "floors differ from $reference: find the seed with floorgen survey --catalog" >&2
  exit 1
fi
echo "floor digests match"
