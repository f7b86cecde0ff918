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

# Compares two outputs of one check; both programs must have succeeded and
# the native one must have given something, or the check fails.
# Usage: compare_outputs WHAT NATIVE_STATUS CANDIDATE_STATUS NATIVE_FILE CANDIDATE_FILE
compare_outputs() {
  local what=$1 native_status=$2 candidate_status=$3 native_file=$4 candidate_file=$5
  if [[ $native_status -ne 0 ]]; then
    fail "$what: native floorgen failed (exit $native_status)"
  elif [[ $candidate_status -ne 0 ]]; then
    fail "$what: floorgen under test failed (exit $candidate_status)"
  elif [[ ! -s $native_file ]]; then
    fail "$what: native floorgen gave nothing"
  elif ! cmp -s "$native_file" "$candidate_file"; then
    fail "$what: differs"
    cmp "$native_file" "$candidate_file" | head -3
  else
    passed=$((passed + 1))
  fi
}

# One floor: the file written with --out NAME in the working folder.
compare_floor() {
  local kind=$1 seed=$2 type=${3:-}
  local args=(generate "$kind" --seed "$seed")
  [[ -n $type ]] && args+=(--floor-type "$type")
  local native_status=0 candidate_status=0

  rm -f "$work"/*.json
  "$native" "${args[@]}" --out "$work/native.json" || native_status=$?
  (cd "$work" && "${runner[@]}" "$candidate" "${args[@]}" --out candidate.json) || candidate_status=$?
  compare_outputs "$kind seed $seed${type:+ floor type $type}: floor file" \
    "$native_status" "$candidate_status" "$work/native.json" "$work/candidate.json"
}

# The same floor file on standard output.
compare_stdout_floor() {
  local kind=$1 seed=$2
  local native_status=0 candidate_status=0
  "$native" generate "$kind" --seed "$seed" --out - >"$work/native.out" || native_status=$?
  (cd "$work" && "${runner[@]}" "$candidate" generate "$kind" --seed "$seed" --out - >candidate.out) ||
    candidate_status=$?
  compare_outputs "$kind seed $seed: floor file on standard output" \
    "$native_status" "$candidate_status" "$work/native.out" "$work/candidate.out"
}

compare_map() {
  local kind=$1 seed=$2 encoding=$3
  local native_status=0 candidate_status=0
  "$native" map "$kind" --seed "$seed" --encoding "$encoding" >"$work/native.map" || native_status=$?
  (cd "$work" && "${runner[@]}" "$candidate" map "$kind" --seed "$seed" --encoding "$encoding" >candidate.map) ||
    candidate_status=$?
  compare_outputs "$kind seed $seed: $encoding map" \
    "$native_status" "$candidate_status" "$work/native.map" "$work/candidate.map"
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
