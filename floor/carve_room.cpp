#include "carve_room.h"

namespace varnak {

namespace {

void CarveRow(DungeonGrid& grid, int r, int left, int right, std::int32_t first, std::int32_t inner,
              std::int32_t last) {
  grid[r][left] = first;
  std::int32_t* row = &grid[r][left];
  for (int c = 1; c < right - left; ++c) row[c] = inner;
  grid[r][right] = last;
}

}  // namespace

void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width) {
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  if (height <= 0) return;
  CarveRow(grid, top, left, right, TILE_CORNER_NW, TILE_WALL_N, TILE_CORNER_NE);
  for (int r = top + 1; r < bottom; ++r) CarveRow(grid, r, left, right, TILE_WALL_W, TILE_FLOOR, TILE_WALL_E);
  if (bottom > top) CarveRow(grid, bottom, left, right, TILE_CORNER_SW, TILE_WALL_S, TILE_CORNER_SE);
}

}  // namespace varnak

namespace varnak {

void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width) {
  if (height < 3 || width < 3) return;
  const std::uint32_t columns = ((std::uint32_t{1} << (width - 2)) - 1) << (left + 1);
  for (int r = top + 1; r < top + height - 1; ++r) floor[static_cast<std::size_t>(r)] |= columns;
}

}  // namespace varnak
