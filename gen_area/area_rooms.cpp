#include <array>
#include <cstdlib>
#include <cstring>

#include "area_generation.h"
#include "floor/vector/clear_words.h"
#include "floor/vector/draw_remainder.h"

namespace varnak {

namespace {

// A room side of 6, 7 or 8 that fits an area side of `side` cells: drawn over
// the whole area side and redrawn until it is small enough.
std::int32_t DrawRoomSide(RandomSource& random, std::int32_t side) {
  std::int32_t room = 0;
  do {
    room = DrawRemainder(random.Next(), side - 5) + 6;
  } while (room >= 9);
  return room;
}

// The box rows of a room, as four cells from the row's left end and four
// up to its right end: top wall, floor between side walls, bottom wall, for
// boxes 5 or 6 wide and for boxes 4 wide (where both are the whole row).
using Quad = std::array<std::int32_t, 4>;
constexpr auto kBoxQuads = [] {
  std::array<std::array<std::array<Quad, 2>, 3>, 2> quads{};  // [narrow][row kind][left end, right end]
  const std::int32_t ends[3][2] = {
      {TILE_CORNER_NW, TILE_CORNER_NE}, {TILE_WALL_W, TILE_WALL_E}, {TILE_CORNER_SW, TILE_CORNER_SE}};
  const std::int32_t inner[3] = {TILE_WALL_N, TILE_FLOOR, TILE_WALL_S};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::int32_t e0 = ends[k][0], e1 = ends[k][1], i = inner[k];
    quads[0][k] = {Quad{e0, i, i, i}, Quad{i, i, i, e1}};
    quads[1][k] = {Quad{e0, i, i, e1}, Quad{e0, i, i, e1}};
  }
  return quads;
}();

// CarveRoom and AddRoomFloor for the boxes of area rooms, 4 to 6 cells on a
// side, without a branch on the box's size (as good as random): every row is
// written as its first and last four cells, and the rows as the first three
// and the last three, overlapping in a smaller box.
void CarveAreaRoom(DungeonGrid& grid, DungeonRows& floor, int top, int left, int height, int width) {
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)grid[top][left];
    (void)grid[top + height - 1][left + width - 1];
    if (height < 4 || height > 6 || width < 4 || width > 6) std::abort();
  }
  const auto& quads = kBoxQuads[width == 4 ? 1 : 0];
  std::int32_t* const first = &grid[top][left];
  const auto row = [&](int r, std::size_t kind) {
    std::memcpy(first + r * kDungeonSide, quads[kind][0].data(), sizeof(Quad));
    std::memcpy(first + r * kDungeonSide + width - 4, quads[kind][1].data(), sizeof(Quad));
  };
  row(0, 0);
  row(1, 1);
  row(2, 1);
  row(height - 3, 1);
  row(height - 2, 1);
  row(height - 1, 2);
  const std::uint32_t columns = ((std::uint32_t{1} << (width - 2)) - 1) << (left + 1);
  const auto at = static_cast<std::size_t>(top);
  floor[at + 1] |= columns;
  floor[at + 2] |= columns;
  floor[at + static_cast<std::size_t>(height) - 3] |= columns;
  floor[at + static_cast<std::size_t>(height) - 2] |= columns;
}

}  // namespace

void PlaceAreaRooms(AreaGeneration& g) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  ClearWords(g.floor);
  for (Area& a : g.areas) {
    // All four draws of an area come before its carving and the next area.
    a.roomW = DrawRoomSide(random, a.w);
    a.roomH = DrawRoomSide(random, a.h);
    a.roomX = DrawRemainder(random.Next(), a.w - a.roomW + 1) + a.x;
    a.roomY = DrawRemainder(random.Next(), a.h - a.roomH + 1) + a.y;
    // The rectangle's outer ring stays uncarved: it holds the doorways.
    CarveAreaRoom(g.grid, g.floor, a.roomY + 1, a.roomX + 1, a.roomH - 2, a.roomW - 2);
  }
  g.random = random;
}

}  // namespace varnak
