#include "carve_room.h"

namespace varnak {

void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width) {
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  for (int r = top; r <= bottom; ++r) {
    // Codes of the left column, inner columns and right column of this row.
    std::int32_t first = TILE_WALL_W, inner = TILE_FLOOR, last = TILE_WALL_E;
    if (r == top) {
      first = TILE_CORNER_NW, inner = TILE_WALL_N, last = TILE_CORNER_NE;
    } else if (r == bottom) {
      first = TILE_CORNER_SW, inner = TILE_WALL_S, last = TILE_CORNER_SE;
    }
    grid[r][left] = first;
    for (int c = left + 1; c < right; ++c) grid[r][c] = inner;
    grid[r][right] = last;
  }
}

}  // namespace varnak
