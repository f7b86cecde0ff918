#!/usr/bin/env bash
# The Windows build of plugin-host and the three plug-in DLLs, run under
# wine in a throw-away game folder: the real Windows file semantics (share
# modes, text-mode standard output, path separators) instead of the POSIX
# stand-ins.
#
# Usage: wine_plugins.sh CASE WINE64 PLUGIN_HOST PLUGIN_FOLDER NATIVE_FLOORGEN
#   CASE  handshake | refusals | three-logs | script-calls | missing-data
# WINEPREFIX must name a prepared prefix (wine_prefix.sh setup).
set -uo pipefail

case_name=$1
wine64=$2
host=$3
plugin_folder=$4
native_floorgen=$5

if [[ -z ${WINEPREFIX:-} || ! -d $WINEPREFIX ]]; then
  echo "WINEPREFIX must name a prepared wine prefix" >&2
  exit 2
fi
export WINEDEBUG=-all

readonly log_name=skse_example_plugin.log
readonly plugins_path=Data/SKSE/Plugins
readonly dungeon_data=$plugins_path/DungeonData
readonly log_lines=$'skse_example_plugin\r\nload\r\n'
readonly plugin_name='"ExampleAddFunctionBySKSE Plugin"'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}
# verify MESSAGE COMMAND...: the command must succeed.
verify() {
  local message=$1
  shift
  if "$@"; then pass; else fail "$message"; fi
}

# A game folder as a player has it after installing the plug-ins (all
# three, or the ones named), without the data folder.
new_game_folder() {
  local dlls=("$@")
  [[ ${#dlls[@]} -gt 0 ]] || dlls=(varnak.dll varnak2.dll varnak3.dll)
  local game dll
  game=$(mktemp -d "$work/game.XXXXXX")
  mkdir -p "$game/$plugins_path"
  for dll in "${dlls[@]}"; do cp "$plugin_folder/$dll" "$game/$plugins_path/"; done
  echo "$game"
}

# Runs the host in folder $1 with the rest as its arguments, standard input
# from $input; standard output and error in $work/out and $work/err (CR LF
# read as LF: they are Windows text streams), exit code in $status.
input=/dev/null
run_host() {
  local game=$1
  shift
  (cd "$game" && "$wine64" "$host" "$@") <"$input" >"$work/out.raw" 2>"$work/err.raw"
  status=$?
  sed 's/\r$//' "$work/out.raw" >"$work/out"
  sed 's/\r$//' "$work/err.raw" >"$work/err"
}

expect_file_bytes() {
  local file=$1 expected=$2 what=$3
  if [[ ! -f $file ]]; then
    fail "$what: $(basename "$file") missing"
  elif [[ $(cat "$file"; echo x) == "${expected}x" ]]; then
    pass
  else
    fail "$what: $(basename "$file") holds $(od -c "$file" | head -4)"
  fi
}

expect_line() {
  local file=$1 line=$2 what=$3
  if grep -qxF -- "$line" "$file"; then pass; else fail "$what: no line '$line' in: $(cat "$file")"; fi
}

expect_output() {
  local expected=$1 what=$2
  if [[ $(cat "$work/out") == "$expected" ]]; then pass; else fail "$what: standard output was: $(cat "$work/out")"; fi
}

# One plug-in alone: query and load succeed, its log holds the two lines,
# the same lines reach standard output, its function is registered.
check_handshake() {
  local entry dll class function
  for entry in varnak.dll:varnak:DungeonMakeData varnak2.dll:varnak2:DungeonMakeData2 varnak3.dll:varnak3:DungeonMakeData3; do
    IFS=: read -r dll class function <<<"$entry"
    local game
    game=$(new_game_folder "$dll")
    run_host "$game" --plugins "$plugins_path" list
    verify "$dll: host exited with $status: $(cat "$work/err")" test "$status" -eq 0
    expect_line "$work/err" "plugin-host: $dll: query=true infoVersion=1 name=$plugin_name version=1 handleRequests=1 interfaces=1" "$dll query"
    expect_line "$work/err" "plugin-host: $dll: load=true" "$dll load"
    expect_line "$work/err" "plugin-host: $dll: registration \"$function\" callback=true" "$dll registration"
    if [[ $(head -2 "$work/out") == $'skse_example_plugin\nload' ]]; then pass; else fail "$dll: log lines on standard output: $(cat "$work/out")"; fi
    if grep -qE "^$class\\.$function static Int\\(Int, Int\\) object=" "$work/out"; then pass; else fail "$dll: not registered: $(cat "$work/out")"; fi
    expect_file_bytes "$game/$log_name" "$log_lines" "$dll"
    verify "$dll: a fallback log was opened" test ! -e "$game/${log_name}0"
  done

  # A log name that is a second name of another file is not truncated
  # through: the next name is taken.
  game=$(new_game_folder varnak2.dll)
  printf 'not a log\n' >"$game/other.txt"
  ln "$game/other.txt" "$game/$log_name"
  run_host "$game" --plugins "$plugins_path" list
  verify "hard-linked log: host exited with $status: $(cat "$work/err")" test "$status" -eq 0
  expect_file_bytes "$game/other.txt" $'not a log\n' "hard-linked log: the other name's file"
  expect_file_bytes "$game/${log_name}0" "$log_lines" "hard-linked log: the fallback"
}

# Refused handshakes: the lines on disk, formatted by the Windows C runtime.
check_refusals() {
  local game
  game=$(new_game_folder varnak2.dll)
  run_host "$game" --plugins "$plugins_path" --editor
  expect_file_bytes "$game/$log_name" $'skse_example_plugin\r\nloaded in editor, marking as incompatible\r\n' "editor"
  expect_line "$work/err" "plugin-host: varnak2.dll: query=false infoVersion=1 name=$plugin_name version=1 handleRequests=1 interfaces=none" "editor query"

  game=$(new_game_folder varnak2.dll)
  run_host "$game" --plugins "$plugins_path" --runtime-version 9200001
  expect_file_bytes "$game/$log_name" $'skse_example_plugin\r\nunsupported runtime version 09200001\r\n' "runtime version"

  game=$(new_game_folder varnak2.dll)
  run_host "$game" --plugins "$plugins_path" --menu-version 0
  expect_file_bytes "$game/$log_name" $'skse_example_plugin\r\nscaleform interface too old (0 expected 1)\r\n' "menu version"
}

# Three plug-ins in one process: the first holds the log with writing denied
# to others, so the second and third fall back to the names with 0 and 1.
# All three functions then run in that same process: with the data folder
# each log keeps its two lines; without it each failed call adds one line
# to its plug-in's log, naming the function, the file and a reason.
check_three_logs() {
  local game name
  game=$(new_game_folder)
  mkdir -p "$game/$dungeon_data"
  input=$work/calls
  printf '%s\n' 'varnak.DungeonMakeData 1 2' 'varnak2.DungeonMakeData2 3 4' 'varnak3.DungeonMakeData3 2 0' >"$input"
  run_host "$game" --plugins "$plugins_path" console
  verify "three plug-ins: host exited with $status: $(cat "$work/err")" test "$status" -eq 0
  for name in "$log_name" "${log_name}0" "${log_name}1"; do
    expect_file_bytes "$game/$name" "$log_lines" "three plug-ins"
  done
  verify "three plug-ins: a fourth log was opened" test ! -e "$game/${log_name}2"
  # Three times the two log lines, then one result per call.
  expect_output $'skse_example_plugin\nload\nskse_example_plugin\nload\nskse_example_plugin\nload\n2\n2\n2' "three plug-ins"
  verify "three plug-ins: floor files missing" test -f "$game/$dungeon_data/Floor.json" -a -f "$game/$dungeon_data/Floore.json"

  game=$(new_game_folder)
  run_host "$game" --plugins "$plugins_path" console
  input=/dev/null
  verify "three plug-ins without data folder: host exited with $status" test "$status" -eq 0
  # Each result follows its call's log line, which the host echoes.
  if [[ $(grep -x '[0-9]' "$work/out" | tr -d '\n') == 111 ]]; then
    pass
  else
    fail "three plug-ins without data folder: $(cat "$work/out")"
  fi
  local failures=""
  for name in "$log_name" "${log_name}0" "${log_name}1"; do
    local text
    text=$(sed 's/\r$//' "$game/$name")
    if [[ $(head -2 <<<"$text") == $'skse_example_plugin\nload' && $(wc -l <<<"$text") -eq 3 ]]; then
      pass
    else
      fail "three plug-ins without data folder: $name holds $text"
    fi
    failures+=$(tail -1 <<<"$text")$'\n'
  done
  local entry function file
  for entry in varnak.DungeonMakeData:Floor.json varnak2.DungeonMakeData2:Floor.json varnak3.DungeonMakeData3:Floore.json; do
    IFS=: read -r function file <<<"$entry"
    if grep -qF "$function: floor not written to Data\\SKSE\\Plugins\\DungeonData\\$file: " <<<"$failures"; then
      pass
    else
      fail "three plug-ins without data folder: no failure line of $function in the logs: $failures"
    fi
  done
}

# One script call: result 2, and a floor file byte for byte the one that the
# native floorgen writes for the seed of the call. The seed comes from the
# clock, so every second between the host's readings before and after the
# call is a candidate.
check_call() {
  local game=$1 function=$2 a=$3 b=$4 kind=$5 file=$6
  rm -f "$game/$dungeon_data"/*.json
  run_host "$game" --plugins "$plugins_path" --print-time call "$function" "$a" "$b"
  if [[ $(tail -1 "$work/out") != 2 ]]; then
    fail "$function $a $b: result $(tail -1 "$work/out"), expected 2: $(cat "$work/err")"
    return
  fi
  local before after
  before=$(sed -n 's/^plugin-host: clock before=//p' "$work/err")
  after=$(sed -n 's/^plugin-host: clock after=//p' "$work/err")
  if [[ -z $before || -z $after ]]; then
    fail "$function: no clock readings: $(cat "$work/err")"
    return
  fi
  local t seed args found=0
  for ((t = before; t <= after; ++t)); do
    if [[ $kind == hall ]]; then
      seed=$((t & 0xFFFFFFFF))
      args=(hall --seed "$seed" --floor-type "$a")
    else
      seed=$(((t + a + b) & 0xFFFFFFFF))
      args=("$kind" --seed "$seed")
    fi
    "$native_floorgen" generate "${args[@]}" --out "$work/native.json" || break
    if cmp -s "$work/native.json" "$game/$dungeon_data/$file"; then
      found=1
      break
    fi
  done
  if [[ $found -eq 1 ]]; then
    pass
  else
    fail "$function $a $b: $file matches no native $kind floor of a seed from the clock $before..$after"
  fi
}

check_script_calls() {
  local game
  game=$(new_game_folder)
  mkdir -p "$game/$dungeon_data"
  check_call "$game" varnak.DungeonMakeData -5 1000000 area Floor.json
  check_call "$game" varnak2.DungeonMakeData2 2000000000 2000000000 sector Floor.json
  local type
  for type in 0 1 2; do
    check_call "$game" varnak3.DungeonMakeData3 "$type" 99 hall Floore.json
  done
}

# Without Data/SKSE/Plugins/DungeonData in the working folder every function
# gives 1 and creates nothing.
check_missing_data() {
  local game
  game=$(new_game_folder)
  local function file prefix line reason
  for function in varnak.DungeonMakeData varnak2.DungeonMakeData2 varnak3.DungeonMakeData3; do
    run_host "$game" --plugins "$plugins_path" call "$function" 0 0
    if [[ $status -eq 0 && $(tail -1 "$work/out") == 1 ]]; then pass; else fail "$function without data folder: $(cat "$work/out") $(cat "$work/err")"; fi
    # The log line (echoed on the standard output) names the file as Windows spells it, and a reason.
    file='Data\SKSE\Plugins\DungeonData\Floor.json'
    [[ $function == varnak3.* ]] && file='Data\SKSE\Plugins\DungeonData\Floore.json'
    prefix="$function: floor not written to $file: "
    line=$(grep -F -- "$prefix" "$work/out" | head -1)
    reason=${line#*"$prefix"}
    reason=${reason%$'\r'}
    if [[ -n $line && -n $reason ]]; then pass; else fail "$function without data folder logged no reason: $(cat "$work/out")"; fi
  done
  verify "the data folder was created" test ! -e "$game/$dungeon_data"
}

# Existing floor files are replaced (the atomic rename over a present file),
# by both dungeon plug-ins of one process at once too, every call answering
# 2, and no temporary file is left behind.
check_replace_existing() {
  local game
  game=$(new_game_folder)
  mkdir -p "$game/$dungeon_data"
  printf 'stale' >"$game/$dungeon_data/Floor.json"
  printf 'stale' >"$game/$dungeon_data/Floore.json"
  run_host "$game" --plugins "$plugins_path" --threads 4 --repeat 10 call varnak2.DungeonMakeData2 --also varnak.DungeonMakeData 1 2
  local twos
  twos=$(grep -cx 2 "$work/out")
  if [[ $status -eq 0 && $twos -eq 40 ]]; then pass; else fail "replacing Floor.json: $twos of 40 calls gave 2: $(cat "$work/err")"; fi
  run_host "$game" --plugins "$plugins_path" --repeat 3 call varnak3.DungeonMakeData3 1 0
  twos=$(grep -cx 2 "$work/out")
  if [[ $status -eq 0 && $twos -eq 3 ]]; then pass; else fail "replacing Floore.json: $twos of 3 calls gave 2: $(cat "$work/err")"; fi
  local file
  for file in Floor.json Floore.json; do
    if [[ $(head -c 5 "$game/$dungeon_data/$file") != stale && $(tail -c 3 "$game/$dungeon_data/$file" | od -An -c | tr -d ' ') == '}\r\n' ]]; then
      pass
    else
      fail "$file was not replaced by a whole floor"
    fi
  done
  verify "temporary files left: $(ls -A "$game/$dungeon_data")" test "$(ls -A "$game/$dungeon_data" | wc -l)" -eq 2
}

case $case_name in
  handshake) check_handshake ;;
  refusals) check_refusals ;;
  three-logs) check_three_logs ;;
  script-calls) check_script_calls ;;
  missing-data) check_missing_data ;;
  replace-existing) check_replace_existing ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac

echo "$case_name: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
