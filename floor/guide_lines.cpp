/*
 * Rewrites the guide marks along one line of the grid as corridor codes, leaving other codes
 * alone.
 */
#include "guide_lines.h"

namespace varnak {

namespace {

constexpr std::int32_t GuideToCorridor(std::int32_t code) {
  return code == TILE_GUIDE_V ? TILE_CORRIDOR_V : code == TILE_GUIDE_H ? TILE_CORRIDOR_H : code;
}

}  // namespace

void GuideLinesToCorridors(DungeonGrid& grid, const GridLine& line) {
  // Rows lie end to end, so kDungeonSide moves down one row.
  const std::ptrdiff_t step = line.vertical ? kDungeonSide : 1;
  std::int32_t* cell = line.vertical ? &grid[line.first][line.at] : &grid[line.at][line.first];
  for (int i = line.first; i <= line.last; ++i, cell += step) *cell = GuideToCorridor(*cell);
}

}  // namespace varnak
