#!/usr/bin/env bash
# floorgen.exe render under wine against the native floorgen: for each
# generator (and the hall's floor types) the PNG has the native picture's
# size, the same colour at every cell centre and its text where the native
# one has it (render_compare.cpp, built here with stb_image); the SVG is
# well-formed XML of that size. Bad requests get the native messages and
# exit codes, and survey --plots writes its four SVG plots.
#
# Usage: wine_render.sh NATIVE_FLOORGEN WIN_FLOORGEN WINE64
# WINEPREFIX must name a prepared prefix (wine_prefix.sh setup).
set -uo pipefail

native=$1
exe=$2
wine64=$3
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=-all

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -isystem /usr/include/stb -o "$work/render_compare" "$here/render_compare.cpp" || {
  echo "FAIL: render_compare does not build"
  exit 1
}

# width and height of a PNG (its IHDR), or of an SVG's root; fails on a file
# that is neither.
python_size() {
  /usr/bin/python3 - "$1" <<'PY'
import struct, sys, xml.etree.ElementTree as ET
path = sys.argv[1]
data = open(path, 'rb').read()
if data.startswith(b'\x89PNG\r\n\x1a\n'):
    print(*struct.unpack('>II', data[16:24]))
else:
    root = ET.fromstring(data)
    assert root.tag == '{http://www.w3.org/2000/svg}svg', root.tag
    print(root.get('width'), root.get('height'))
PY
}

# Cell 24 (the default) and 16: the floor's cell (0, 0) lies below the title
# lines (16 + 52) and the rulers (22), one margin (16) from the left.
cases=("area" "sector" "hall 0" "hall 1" "hall 2" "hall 3")
for c in "${cases[@]}"; do
  read -r kind type <<<"$c"
  for cell in 24 16; do
    args=(render "$kind" --seed 1765800000 --cell "$cell")
    [[ -n ${type:-} ]] && args+=(--floor-type "$type")
    side=24
    [[ $kind == hall ]] && side=15
    name="$kind${type:+ type $type} cell $cell"
    rm -rf "$work"/*.png "$work"/*.svg "$work/native"
    mkdir "$work/native"
    # The same --out in both: the picture's command line shows it.
    (cd "$work/native" && "$native" "${args[@]}" --out picture.png) || {
      check "$name: native floorgen draws" false
      continue
    }
    (cd "$work" && "$wine64" "$exe" "${args[@]}" --out picture.png && "$wine64" "$exe" "${args[@]}" --out picture.svg)
    check "$name: floorgen.exe writes the PNG and the SVG" test -s "$work/picture.png" -a -s "$work/picture.svg"
    check "$name: PNG against the native picture" \
      "$work/render_compare" "$work/native/picture.png" "$work/picture.png" 38 90 "$cell" "$side"
    check "$name: SVG well-formed, of the native picture's size" \
      test "$(python_size "$work/picture.svg")" == "$(python_size "$work/native/picture.png")"
  done
done

# A sheet: its size and its text.
(cd "$work/native" && "$native" render hall --seed 9 --floor-type 2 --sheet 4 --cell 8 --out sheet.png)
(cd "$work" && "$wine64" "$exe" render hall --seed 9 --floor-type 2 --sheet 4 --cell 8 --out sheet.png)
check "sheet: the native sheet's size" \
  test "$(python_size "$work/sheet.png")" == "$(python_size "$work/native/sheet.png")"

# Bad requests: the native message and exit code, and no file left behind.
mkdir -p "$work/bad"
for out in a.jpg png missing/a.png . taken; do
  mkdir -p "$work/bad/taken"
  native_err=$(cd "$work/bad" && "$native" render area --seed 1 --out "$out" 2>&1 >/dev/null)
  native_status=$?
  exe_err=$(cd "$work/bad" && "$wine64" "$exe" render area --seed 1 --out "$out" 2>&1 >/dev/null | tr -d '\r')
  exe_status=${PIPESTATUS[0]}
  check "--out $out: the native message ('$native_err'), got '$exe_err'" test "$exe_err" == "$native_err"
  check "--out $out: exit $native_status, got $exe_status" test "$exe_status" -eq "$native_status" -a "$native_status" -ne 0
done
check "bad requests leave no file" test "$(ls "$work/bad")" == "taken"

# The survey's plots.
(cd "$work" && "$wine64" "$exe" survey sector --count 200 --plots plots >/dev/null)
plots=("$work"/plots/*.svg)
check "survey --plots writes four SVG plots" test "${#plots[@]}" -eq 4
for plot in "${plots[@]}"; do
  check "$(basename "$plot") is a well-formed SVG of 760 x 440" test "$(python_size "$plot")" == "760 440"
done

echo "render: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
