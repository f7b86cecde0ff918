#!/usr/bin/env bash
# Reads the headers, export table and import table of Windows binaries with
# MinGW's objdump and fails on any difference from what is expected.
#
# Usage: check_pe_tables.sh [--imports-function NAME] OBJDUMP FORMAT KIND FILE...
#   --imports-function NAME  also require NAME among the imported functions
#   FORMAT  pei-i386 (PE32, Intel 80386) or pei-x86-64 (PE32+, x86-64)
#   KIND    plugin: a DLL exporting exactly SKSEPlugin_Load and SKSEPlugin_Query
#           program: an executable
# Every binary may import system libraries only: the C++ runtime, libgcc and
# winpthread are linked in.
set -uo pipefail

required_import=
if [[ ${1:-} == --imports-function ]]; then
  required_import=$2
  shift 2
fi
objdump=$1
format=$2
kind=$3
shift 3

system_libraries=(KERNEL32.dll msvcrt.dll)
plugin_exports=(SKSEPlugin_Load SKSEPlugin_Query)

case $format in
  pei-i386) magic='010b	(PE32)' ;;
  pei-x86-64) magic='020b	(PE32+)' ;;
  *) echo "unknown format $format"; exit 2 ;;
esac

passed=0
failed=0

check_file() {
  local file=$1 name
  name=$(basename "$file")
  local problems=()
  local dump
  if ! dump=$("$objdump" -p "$file" 2>&1); then
    echo "FAIL: $name: objdump cannot read it: $dump"
    failed=$((failed + 1))
    return
  fi

  grep -q "file format $format\$" <<<"$dump" || problems+=("not $format: $(grep -o 'file format .*' <<<"$dump")")
  grep -qF "Magic			$magic" <<<"$dump" || problems+=("optional header magic is not $magic")

  local characteristics is_dll
  characteristics=$(awk '/^Characteristics/ {print $2; exit}' <<<"$dump")
  is_dll=$(( (characteristics & 0x2000) != 0 ))
  if [[ $kind == plugin ]]; then
    [[ $is_dll -eq 1 ]] || problems+=("not a DLL (characteristics $characteristics)")
    local exported_name exports expected
    exported_name=$(awk '/^Name[ \t]/ {print $3; exit}' <<<"$dump")
    [[ $exported_name == "$name" ]] || problems+=("export directory names '$exported_name', not '$name'")
    # The names of the [Ordinal/Name Pointer] Table: decorated names such as
    # _SKSEPlugin_Query or SKSEPlugin_Query@8 fail here.
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^$/ {exit} on {sub(/^[ \t]*\[[ 0-9]*\][ \t]*/, ""); print}' <<<"$dump" | sort)
    expected=$(printf '%s\n' "${plugin_exports[@]}" | sort)
    [[ $exports == "$expected" ]] || problems+=("exports '${exports//$'\n'/ }', expected exactly '${expected//$'\n'/ }'")
  else
    [[ $is_dll -eq 0 ]] || problems+=("a DLL, not a program")
  fi

  local imports library
  imports=$(awk '/DLL Name:/ {print $3}' <<<"$dump")
  [[ -n $imports ]] || problems+=("no import table")
  for library in $imports; do
    local allowed=0 system
    for system in "${system_libraries[@]}"; do
      [[ ${library,,} == "${system,,}" ]] && allowed=1
    done
    [[ $allowed -eq 1 ]] || problems+=("imports $library, which is no system library")
  done

  if [[ -n $required_import ]]; then
    # Lines of the import tables after a DLL Name: "<address> <hint> <name>".
    awk '/DLL Name:/ {on = 1; next} on && NF >= 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ {print $3}' <<<"$dump" |
      grep -qx -- "$required_import" || problems+=("does not import $required_import")
  fi

  if [[ ${#problems[@]} -eq 0 ]]; then
    echo "ok: $name ($format, imports ${imports//$'\n'/ })"
    passed=$((passed + 1))
  else
    for problem in "${problems[@]}"; do echo "FAIL: $name: $problem"; done
    failed=$((failed + 1))
  fi
}

for file in "$@"; do
  if [[ -f $file ]]; then
    check_file "$file"
  else
    echo "FAIL: $file: missing"
    failed=$((failed + 1))
  fi
done

echo "binaries: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
