#!/usr/bin/env bash
# scripts/seed-space-atlas.py given a malformed report: one line on standard
# error naming the file, a non-zero exit, no traceback.
#   tests/scripts/atlas_bad_report_test.sh SCRIPTS_DIR DATA_DIR
set -uo pipefail
atlas=$1/seed-space-atlas.py
good=$2/seed-space/sector.json
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
python3 - "$good" "$dir" <<'PY'
import json, pathlib, sys
good = json.loads(pathlib.Path(sys.argv[1]).read_text())
out = pathlib.Path(sys.argv[2])
def case(name, text):
    (out / name).mkdir()
    (out / name / "sector.json").write_bytes(text if isinstance(text, bytes) else text.encode())
case("truncated", json.dumps(good)[:200])
case("empty", "")
case("list", "[1, 2]")
case("no-digest", json.dumps({k: v for k, v in good.items() if k != "digest"}))
case("text-draws", json.dumps({**good, "draws": "many"}))
case("empty-histogram", json.dumps({**good, "rooms": []}))
case("utf16", json.dumps(good).encode("utf-16"))
PY
for folder in "$dir"/*/; do
  for mode in ""; do
    err=$(python3 "$atlas" $mode "$folder" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    if ((status == 0)) || ((lines != 1)) || [[ $err != "seed-space-atlas: ${folder}sector.json: "* ]]; then
      echo "FAIL: $(basename "$folder") $mode: exit $status, said: $err"
      failures=$((failures + 1))
    fi
  done
done
((failures == 0)) || exit 1
echo "every malformed report refused in one line"
