#!/usr/bin/env bash
# Records the floors of a deliberate rule change in one run: builds floorgen,
# then remakes the named generators' golden catalog and spread digests
# (scripts/make-catalog.sh), and with --seed-space also their whole-seed-space
# digests and reports (scripts/check-seed-space.sh --record, about an hour
# of both cores per dungeon and 20 minutes per hall floor type) and the
# guide's seed-space atlas (scripts/seed-space-atlas.py --guide). The
# figures the floor-format guide quotes from its commands are recorded too
# (tests/docs/check_guide_commands.py --record). The other generators' files
# and figures are left as they are, so a change that moved their floors too
# still fails their tests. Ends with the files that changed and how to commit
# them.
#   scripts/record-floors.sh [--build DIR] [--no-build] [--seed-space] NAME ...
#     NAME: area, sector, hall (every floor type), or all
#     --build DIR     the build to record with (default build)
#     --no-build      record with the floorgen that DIR holds, as it is
#     --seed-space    also the seed-space digests and the atlas
# VARNAK_DATA_DIR names another folder to record into (default tests/data),
# VARNAK_GUIDE another copy of the guide (default docs/floor-format.md).
set -euo pipefail
cd "$(dirname "$0")/.."

# A wrong command line: one line saying what is wrong and how it goes.
refuse() {
  echo "record-floors: $1 (usage: scripts/record-floors.sh [--build DIR] [--no-build] [--seed-space]" \
    "NAME ..., NAME area, sector, hall or all)" >&2
  exit 2
}

build=build
make=1
seed_space=0
generators=()
while (($#)); do
  case $1 in
    --build)
      (($# >= 2)) || refuse "--build needs a folder"
      build=$2
      shift 2
      ;;
    --no-build) make=0; shift ;;
    --seed-space) seed_space=1; shift ;;
    -h | --help) sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    -*) refuse "unknown option $1" ;;
    all) generators+=(area sector hall); shift ;;
    area | sector | hall) generators+=("$1"); shift ;;
    *) refuse "unknown name $1" ;;
  esac
done
((${#generators[@]})) || refuse "name the generators whose rules changed"
mapfile -t generators < <(printf '%s\n' "${generators[@]}" | sort -u)

data=${VARNAK_DATA_DIR:-tests/data}
guide=${VARNAK_GUIDE:-docs/floor-format.md}
floorgen=$build/bin/floorgen
if ((make)); then
  [[ -f $build/CMakeCache.txt ]] ||
    { echo "record-floors: $build is no configured build (cmake --preset default)" >&2; exit 1; }
  echo "record-floors: building floorgen in $build" >&2
  cmake --build "$build" --target floorgen >&2
fi
[[ -x $floorgen ]] || { echo "record-floors: no floorgen in $build/bin" >&2; exit 1; }

# Every recorded file with its checksum, to name afterwards what changed.
fingerprint() {
  (cd "$data" && find . -path '*/.*' -prune -o -type f -printf '%P\n' | LC_ALL=C sort |
    while read -r file; do echo "$data/$file $(sha256sum <"$file" | cut -c1-64)"; done)
  echo "$guide $(sha256sum <"$guide" | cut -c1-64)"
}
before=$(fingerprint)

echo "record-floors: catalog and spread digests of ${generators[*]}" >&2
scripts/make-catalog.sh "$floorgen" "${generators[@]}" >&2
echo "record-floors: the guide's figures of ${generators[*]}" >&2
if ! python3 tests/docs/check_guide_commands.py \
  --record "$(IFS=,; echo "${generators[*]}")" "$floorgen" "$guide" >&2; then
  echo "record-floors: some of the guide's figures could not be recorded (above)" >&2
  exit 1
fi
if ((seed_space)); then
  seed_names=()
  for generator in "${generators[@]}"; do
    case $generator in
      hall) seed_names+=(hall0 hall1 hall2 hall3) ;;
      *) seed_names+=("$generator") ;;
    esac
  done
  echo "record-floors: seed-space digests of ${seed_names[*]} (long)" >&2
  scripts/check-seed-space.sh --record --build "$build" "${seed_names[@]}" >&2
  echo "record-floors: the seed-space atlas of $guide" >&2
  VARNAK_GUIDE=$guide python3 scripts/seed-space-atlas.py --guide "$data/seed-space" >&2
fi

after=$(fingerprint)
mapfile -t changed < <(diff <(echo "$before") <(echo "$after") | sed -n 's/^[<>] \(.*\) [0-9a-f]*$/\1/p' |
  LC_ALL=C sort -u)
if ((${#changed[@]} == 0)); then
  echo "record-floors: nothing changed: the floors of ${generators[*]} are the recorded ones"
  exit 0
fi
echo "record-floors: changed:"
printf '  %s\n' "${changed[@]}"
echo "commit them with the rule change:"
printf '  git add -A --'
printf ' %q' "${changed[@]}"
printf '\n  git commit\n'
