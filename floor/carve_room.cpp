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

namespace varnak {

void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width) {
  if (height < 3 || width < 3) return;
  const std::uint32_t columns = ((std::uint32_t{1} << (width - 2)) - 1) << (left + 1);
  for (int r = top + 1; r < top + height - 1; ++r) floor[static_cast<std::size_t>(r)] |= columns;
}

}  // namespace varnak
