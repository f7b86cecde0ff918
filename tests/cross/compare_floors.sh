#!/usr/bin/env bash
# Runs a floorgen of another build (through a runner such as qemu-i386 or
# wine64) and the native floorgen on the same seeds, and fails unless every
# floor file is the same, byte for byte, and every map the same text.
#
# Usage: compare_floors.sh NATIVE_FLOORGEN CANDIDATE_FLOORGEN [RUNNER...]
# Maps too are compared byte for byte: floorgen writes them in binary mode
# on Windows as well.
set -uo pipefail

native=$1
candidate=$2
shift 2
runner=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# Seeds at the edges of the 32-bit range and some plain ones.
seeds=(0 1 2 12345 65535 2147483647 2147483648 3000000000 4294967295)
# Floor types of a hall: each furnishing, and values outside them.
hall_types=(0 1 2 3 -1 2147483647)

# One floor: the file written with --out NAME in the working folder, and the
# same bytes on standard output.
compare_floor() {
  local kind=$1 seed=$2 type=${3:-}
  local args=(generate "$kind" --seed "$seed")
  [[ -n $type ]] && args+=(--floor-type "$type")
  local what="$kind seed $seed${type:+ floor type $type}"

  rm -f "$work"/*.json
  if ! "$native" "${args[@]}" --out "$work/native.json"; then
    fail "$what: native floorgen failed"
    return
  fi
  if ! (cd "$work" && "${runner[@]}" "$candidate" "${args[@]}" --out candidate.json); then
    fail "$what: floorgen under test failed"
    return
  fi
  if cmp -s "$work/native.json" "$work/candidate.json"; then
    passed=$((passed + 1))
  else
    fail "$what: floor files differ"
    cmp "$work/native.json" "$work/candidate.json" | head -3
  fi
}

compare_stdout_floor() {
  local kind=$1 seed=$2
  "$native" generate "$kind" --seed "$seed" --out - >"$work/native.out"
  (cd "$work" && "${runner[@]}" "$candidate" generate "$kind" --seed "$seed" --out - >candidate.out)
  if cmp -s "$work/native.out" "$work/candidate.out"; then
    passed=$((passed + 1))
  else
    fail "$kind seed $seed: floor file on standard output differs"
  fi
}

compare_map() {
  local kind=$1 seed=$2 encoding=$3
  "$native" map "$kind" --seed "$seed" --encoding "$encoding" >"$work/native.map"
  (cd "$work" && "${runner[@]}" "$candidate" map "$kind" --seed "$seed" --encoding "$encoding" >candidate.map)
  if [[ -s $work/native.map ]] && cmp -s "$work/native.map" "$work/candidate.map"; then
    passed=$((passed + 1))
  else
    fail "$kind seed $seed: $encoding map differs"
  fi
}

for seed in "${seeds[@]}"; do
  compare_floor area "$seed"
  compare_floor sector "$seed"
done
for seed in 0 7 2147483648 4294967295; do
  for type in "${hall_types[@]}"; do
    compare_floor hall "$seed" "$type"
  done
done
for kind in area sector hall; do
  compare_stdout_floor "$kind" 424242
  compare_map "$kind" 424242 utf8
  compare_map "$kind" 424242 cp932
done

echo "floors: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
