// The division of the map as the rules describe it: recursive, guide codes
// drawn, remainders by division.
#include "gen_area/area_rules.h"
#include "gen_area/reference/area_reference.h"

namespace varnak::reference {

using area_rules::kMinAreaSide;
using area_rules::kSplittableSide;

void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.w < kSplittableSide) return;
  // The remainder is at most parent.w - 2 * kMinAreaSide - 1, which still leaves the second half
  // kMinAreaSide wide, as the line takes one column itself.
  const int column = parent.x + kMinAreaSide + g.random.Next() % (parent.w - 2 * kMinAreaSide);
  for (int r = parent.y; r < parent.y + parent.h; ++r) g.grid[r][column] = TILE_GUIDE_V;
  g.lines.push_back(GridLine{true, column, parent.y, parent.y + parent.h - 1});
  first = Area{parent.x, parent.y, column - parent.x, parent.h};
  second = Area{column + 1, parent.y, parent.x + parent.w - column - 1, parent.h};
}

void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.h < kSplittableSide) return;
  const int row = parent.y + kMinAreaSide + g.random.Next() % (parent.h - 2 * kMinAreaSide);
  for (int c = parent.x; c < parent.x + parent.w; ++c) g.grid[row][c] = TILE_GUIDE_H;
  // Both ends are inclusive: a parent with x = 0 and w = 10 gives a line from 0 to 9.
  g.lines.push_back(GridLine{false, row, parent.x, parent.x + parent.w - 1});
  first = Area{parent.x, parent.y, parent.w, row - parent.y};
  second = Area{parent.x, row + 1, parent.w, parent.y + parent.h - row - 1};
}

void SplitArea(AreaGeneration& g, const Area& area) {
  // A leaf uses up this draw too, so it costs one draw and a split costs two.
  const bool vertical = g.random.Next() % area_rules::kSplitDirectionModulus == 0;
  // Only the drawn direction is tried.
  if ((vertical ? area.w : area.h) < kSplittableSide) {
    g.areas.push_back(Area{area.x, area.y, area.w, area.h});
    return;
  }
  Area first;
  Area second;
  if (vertical) {
    // The size test above has passed, so this cannot return early with the halves unset.
    reference::SplitVertical(g, area, first, second);
  } else {
    reference::SplitHorizontal(g, area, first, second);
  }
  // The first half takes all its draws before the second starts, and its leaves enter g.areas
  // first, the order in which rooms and corridors later draw.
  reference::SplitArea(g, first);
  reference::SplitArea(g, second);
}

}  // namespace varnak::reference
