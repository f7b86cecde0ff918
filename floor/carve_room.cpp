/*
 * Writes a room box into the grid as three kinds of row, and marks the same box's floor cells in
 * row bit masks. CarveRoom copies widths 4 to 6 from rows built at compile time and fills other
 * widths cell by cell; both ways must give the same tiles. AddRoomFloor works from the box's
 * measures alone and never reads the grid, so it needs the arguments the room was carved with.
 */
#include "carve_room.h"

#include <array>
#include <cstring>

namespace varnak {

namespace {

// The right end is stored last, so in a row one cell wide it replaces the left end.
void CarveRow(DungeonGrid& grid, int r, int left, int right, std::int32_t first, std::int32_t inner,
              std::int32_t last) {
  grid[r][left] = first;
  std::int32_t* row = &grid[r][left];
  for (int c = 1; c < right - left; ++c) row[c] = inner;
  grid[r][right] = last;
}

// The three rows of a box W cells wide: top wall, floor between side walls,
// bottom wall.
template <std::size_t W>
constexpr auto kBoxRows = [] {
  std::array<std::array<std::int32_t, W>, 3> rows{};
  const std::int32_t ends[3][2] = {
      {TILE_CORNER_NW, TILE_CORNER_NE}, {TILE_WALL_W, TILE_WALL_E}, {TILE_CORNER_SW, TILE_CORNER_SE}};
  const std::int32_t inner[3] = {TILE_WALL_N, TILE_FLOOR, TILE_WALL_S};
  for (std::size_t k = 0; k < 3; ++k) {
    rows[k].fill(inner[k]);
    rows[k][0] = ends[k][0];
    rows[k][W - 1] = ends[k][1];
  }
  return rows;
}();

// CarveRoom for the widths rooms have, a whole row copied at once.
template <std::size_t W>
void CarveBox(DungeonGrid& grid, int top, int left, int height) {
  const auto& rows = kBoxRows<W>;
  const auto row = [&](int r, std::size_t k) { std::memcpy(&grid[r][left], rows[k].data(), sizeof rows[k]); };
  row(top, 0);
  for (int r = top + 1; r < top + height - 1; ++r) row(r, 1);
  if (height > 1) row(top + height - 1, 2);
}

}  // namespace

void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width) {
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  if (height <= 0) return;
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)grid[top][right];  // the rows are copied from their first cell
  }
  switch (width) {
    case 4: return CarveBox<4>(grid, top, left, height);
    case 5: return CarveBox<5>(grid, top, left, height);
    case 6: return CarveBox<6>(grid, top, left, height);
    default: break;
  }
  CarveRow(grid, top, left, right, TILE_CORNER_NW, TILE_WALL_N, TILE_CORNER_NE);
  for (int r = top + 1; r < bottom; ++r) CarveRow(grid, r, left, right, TILE_WALL_W, TILE_FLOOR, TILE_WALL_E);
  // A box one cell high keeps its top wall: without the test the bottom wall would overwrite it.
  if (bottom > top) CarveRow(grid, bottom, left, right, TILE_CORNER_SW, TILE_WALL_S, TILE_CORNER_SE);
}

}  // namespace varnak

namespace varnak {

void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width) {
  if (height < 3 || width < 3) return;
  // Inner columns left + 1 to left + width - 2: for left 2 and width 5, 0b111 shifted by 3 sets
  // bits 3 to 5.
  const std::uint32_t columns = ((std::uint32_t{1} << (width - 2)) - 1) << (left + 1);
  for (int r = top + 1; r < top + height - 1; ++r) floor[static_cast<std::size_t>(r)] |= columns;
}

}  // namespace varnak
