#!/usr/bin/env bash
# scripts/check-include-layers.sh finds an include that runs up a layer or
# across to another generator,
# however it is spelled, lets every include that runs down pass, and finds
# none in the project.
#   tests/scripts/include_layers_test.sh PROJECT_DIR
set -uo pipefail
project=$(cd "$1" && pwd)
check=$project/scripts/check-include-layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A small project: its folders, and one file that includes nothing.
fresh_tree() {
  rm -rf "$tree"/*
  mkdir -p "$tree"/{floor/vector,floor/reference,gen_hall/reference,gen_area,gen_sector,survey,cli,tools,render,host,shell} \
    "$tree"/plugins/{varnak,varnak2,varnak3}
  : >"$tree/floor/plain.h"
}

# Includes that keep to the layers: FILE|LINE.
allowed=(
  'floor/a.h|#include "floor/tile_codes.h"'
  'floor/a.h|#include "tile_codes.h"'
  'floor/a.h|#include "vector/target.h"'
  'floor/reference/a.cpp|#include "../furnish_dungeon.h"'
  'floor/a.h|#include <nlohmann/json.hpp>'
  'gen_hall/a.cpp|#include "gen_hall/hall_rules.h"'
  'gen_hall/reference/a.cpp|#include "floor/random_source.h"'
  'gen_area/a.cpp|#include "reference/area_reference.h"'
  'survey/a.cpp|#include "gen_hall/hall_rules.h"'
  'plugins/varnak3/a.cpp|#include "gen_hall/hall_driver.h"'
  'plugins/varnak2/a.cpp|#include "plugins/plugin_names.h"'
  'plugins/varnak/a.cpp|#include "shell/floor_call.h"'
)
# Includes that run up: FILE|LINE|what the report names.
refused=(
  'floor/a.h|#include "gen_hall/hall_codes.h"|floor may not include gen_hall/'
  'floor/vector/a.h|#  include "survey/cell_classes.h"|floor may not include survey/'
  'floor/reference/a.cpp|#include "../../gen_area/area_rules.h"|floor may not include gen_area/'
  'floor/a.h|#include <tools/floor_kinds.h>|floor may not include tools/'
  'gen_hall/a.cpp|#include "survey/code_sets.h"|gen_hall may not include survey/'
  'gen_hall/reference/a.cpp|#include "cli/command_line.h"|gen_hall may not include cli/'
  'gen_area/a.h|  #include "render/scene.h"|gen_area may not include render/'
  'gen_area/a.cpp|#include "host/host.h"|gen_area may not include host/'
  'gen_area/a.cpp|#include "gen_hall/hall_codes.h"|gen_area may not include gen_hall/'
  'plugins/varnak/a.cpp|#include "gen_sector/sector_driver.h"|plugins/varnak may not include gen_sector/'
  'plugins/varnak2/a.h|#include "plugins/varnak3/dungeon_call.h"|plugins/varnak2 may not include plugins/varnak3/dungeon_call.h'
)

for case in "${allowed[@]}"; do
  IFS='|' read -r file text <<<"$case"
  fresh_tree
  printf '// one include\n%s\n' "$text" >"$tree/$file"
  out=$("$check" "$tree" 2>&1) || fail "refused an include that keeps to the layers: $file: $text: $out"
done

for case in "${refused[@]}"; do
  IFS='|' read -r file text names <<<"$case"
  fresh_tree
  printf '// one include\n%s\n' "$text" >"$tree/$file"
  if out=$("$check" "$tree" 2>&1); then
    fail "let $file: $text pass"
  elif [[ $out != "$file:2: include "*"($names)" ]]; then
    fail "$file: $text: reported as '$out', not by file, line and '$names'"
  fi
done

out=$("$check" "$project" 2>&1) || fail "the project has includes that run up a layer:"$'\n'"$out"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "every include case as expected"
