#!/usr/bin/env bash
# Puts a complete new set of recorded files in place of the old one so that
# any failure or interrupt leaves the old set or the new one, never neither.
#   scripts/replace-data-files.sh DATA STAGE [OLD ...]
# STAGE (a folder inside DATA, so that every move is a rename) holds the new
# set, paths relative to DATA; OLD names further files of DATA that the new
# set drops. The old files are first moved aside into a backup folder in
# DATA, then the new ones moved in; a failing move, SIGINT or SIGTERM before
# the last one puts the old set back. STAGE and the backup are removed at
# the end; a backup that cannot be put back is kept and named.
set -euo pipefail
data=$1
stage=$2
shift 2
backup=$data/.replaced.$$
phase=none # aside: old files moving out; in: new files moving in; done
mapfile -t new < <(cd "$stage" && find . -type f -printf '%P\n' | sort)
mapfile -t old < <(
  cd "$data"
  for name in "$@" "${new[@]}"; do [[ -e $name || -L $name ]] && printf '%s\n' "$name"; done | sort -u
)

restore() {
  local name
  if [[ $phase == in ]]; then
    # Every old file is in the backup by now: what stands in DATA is new.
    for name in "${new[@]}"; do rm -f "$data/$name"; done
  fi
  for name in "${old[@]}"; do
    if [[ -e $backup/$name || -L $backup/$name ]]; then
      mv -f "$backup/$name" "$data/$name" || return 1
    fi
  done
}

finish() {
  local status=$?
  trap - EXIT INT TERM
  if [[ $phase != done && $phase != none ]]; then
    if restore; then
      echo "replace-data-files: the old files of $data are kept" >&2
    else
      echo "replace-data-files: the old files could not all be put back: they are in $backup" >&2
      exit 1
    fi
  fi
  rm -rf "$backup" "$stage"
  ((status)) || [[ $phase == done ]] || status=1
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir "$backup"
phase=aside
for name in "${old[@]}"; do
  mkdir -p "$(dirname "$backup/$name")"
  mv "$data/$name" "$backup/$name"
done
phase=in
for name in "${new[@]}"; do
  mkdir -p "$(dirname "$data/$name")"
  mv "$stage/$name" "$data/$name"
done
phase=done
