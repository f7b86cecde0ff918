#!/usr/bin/env bash
# The scripts that record into tests/data replace the old set of files only
# with a complete new one: whichever move fails, and whenever SIGINT or
# SIGTERM arrives, the data folder afterwards holds exactly the old set or
# exactly the new one (the new one only on exit 0), and nothing else.
# Runs copies of the scripts with a fake floorgen and a fake mv that fails,
# or signals the script that runs it, on its Nth call.
#   tests/scripts/replace_data_test.sh SCRIPTS_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/repo/scripts" "$root/build/bin" "$root/fakebin"
cp "$scripts"/{make-catalog.sh,check-floor-digest.sh,check-seed-space.sh,replace-data-files.sh} "$root/repo/scripts/"

# floorgen: every output holds its tag and its command line.
cat >"$root/build/bin/floorgen" <<'FAKE'
#!/usr/bin/env bash
text=$FAKE_TAG
outputs=()
while (($#)); do
  case $1 in
    --catalog | --cells | --out | --report) outputs+=("$1" "$2"); shift 2 ;;
    *) text+=" $1"; shift ;;
  esac
done
for ((i = 0; i < ${#outputs[@]}; i += 2)); do echo "$text ${outputs[i]}" >"${outputs[i + 1]}"; done
echo "digest: $(echo "$FAKE_TAG" | sha256sum | cut -c1-16) of the floors"
FAKE
# mv: call N fails, or signals its caller before moving.
real_mv=$(command -v mv)
cat >"$root/fakebin/mv" <<FAKE
#!/usr/bin/env bash
n=\$(( \$(cat "\$MV_CALLS" 2>/dev/null || echo 0) + 1 ))
echo "\$n" >"\$MV_CALLS"
if [[ \$n == "\${MV_FAIL:-0}" ]]; then echo "mv: failing call \$n" >&2; exit 1; fi
if [[ \$n == "\${MV_SIGNAL_AT:-0}" ]]; then kill -"\$MV_SIGNAL" "\$PPID"; fi
exec "$real_mv" "\$@"
FAKE
chmod +x "$root/build/bin/floorgen" "$root/fakebin/mv"

data=$root/data
export VARNAK_DATA_DIR=$data
export MV_CALLS=$root/mv-calls
failures=0

# The data folder's every file, hidden ones included, with its contents.
# (The test's own stage of the first case, which the script removes, aside.)
snapshot() { (cd "$data" && find . -path ./.stage -prune -o \( -type f -o -type l \) -print | LC_ALL=C sort | while read -r f; do echo "$f $(cat "$f")"; done); }

old_set() {
  rm -rf "$data"
  mkdir -p "$data/seed-space"
  for f in area.hashes area.cells area_74321.floor dropped.hashes spread.digests seed-space.digests \
    seed-space/sector.json seed-space/area.json unrelated.txt; do
    echo "old $f" >"$data/$f"
  done
}

# A run of a recording command, with the fake mv's settings in RUN: passes
# when the data folder holds the old set and the exit is non-zero, or the
# new set and the exit is 0.
expect_old_or_new() {
  local what=$1 run=$2 old=$3 new=$4 status=0 state
  shift 4
  rm -f "$MV_CALLS"
  env FAKE_TAG=new PATH="$root/fakebin:$PATH" $run "$@" >/dev/null 2>&1 || status=$?
  state=$(snapshot)
  if [[ $state == "$old" && $status != 0 ]] || [[ $state == "$new" && $status == 0 ]]; then return; fi
  echo "FAIL: $what, $run: exit $status, the data folder holds:"
  diff <(echo "$old") <(echo "$state") | sed 's/^/  /' || true
  failures=$((failures + 1))
}

# Runs one recording command cleanly to learn the new set and the number of
# moves, then with the moves at the given numbers failing and interrupted
# (all of them when none are given). PREPARE makes the old set.
check() {
  local what=$1 prepare=$2 at=$3 calls old new n
  shift 3
  $prepare
  old=$(snapshot)
  rm -f "$MV_CALLS"
  if ! FAKE_TAG=new PATH="$root/fakebin:$PATH" "$@" >/dev/null 2>&1; then
    echo "FAIL: $what: a run without faults failed"
    failures=$((failures + 1))
    return
  fi
  new=$(snapshot)
  calls=$(cat "$MV_CALLS")
  [[ $new != "$old" ]] || { echo "FAIL: $what: nothing recorded"; failures=$((failures + 1)); }
  [[ -n $at ]] || at=$(seq 1 "$calls")
  for n in $at; do
    ((n <= calls)) || n=$calls
    for run in "MV_FAIL=$n" "MV_SIGNAL_AT=$n MV_SIGNAL=INT" "MV_SIGNAL_AT=$n MV_SIGNAL=TERM"; do
      $prepare
      expect_old_or_new "$what" "$run" "$old" "$new" "$@"
    done
  done
  echo "$what: $calls moves; failed and interrupted at move $(echo $at)"
}

# The swap itself at every move: the old set with a file the new one drops,
# the new one with a file in a subfolder and one the old set lacked.
with_stage() {
  old_set
  mkdir -p "$data/.stage/seed-space"
  for f in area.hashes area.cells added.floor spread.digests seed-space/sector.json; do echo "new $f" >"$data/.stage/$f"; done
}
check "replace-data-files" with_stage "" "$root/repo/scripts/replace-data-files.sh" "$data" "$data/.stage" dropped.hashes
# The whole recordings, at their first, middle and last moves.
check "make-catalog" old_set "1 15 28" "$root/repo/scripts/make-catalog.sh" "$root/build/bin/floorgen"
check "check-seed-space --record" old_set "" "$root/repo/scripts/check-seed-space.sh" --record --build "$root/build" \
  --reports "$root/reports" sector
((failures == 0)) || { echo "$failures failed"; exit 1; }
