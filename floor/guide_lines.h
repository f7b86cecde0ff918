#pragma once

#include "dungeon_grid.h"

namespace varnak {

// A straight run of cells: row `at` (or column `at` when vertical), from
// `first` to `last` along it.
struct GridLine {
  bool vertical = false;
  int at = 0;
  int first = 0;
  int last = kDungeonSide - 1;

  friend bool operator==(const GridLine&, const GridLine&) = default;
};

}  // namespace varnak
