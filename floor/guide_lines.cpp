#include "guide_lines.h"

namespace varnak {

void GuideLinesToCorridors(DungeonGrid& grid, const GridLine& line) {
  for (int i = line.first; i <= line.last; ++i) {
    std::int32_t& cell = line.vertical ? grid[i][line.at] : grid[line.at][i];
    if (cell == TILE_GUIDE_V) {
      cell = TILE_CORRIDOR_V;
    } else if (cell == TILE_GUIDE_H) {
      cell = TILE_CORRIDOR_H;
    }
  }
}

}  // namespace varnak
