// The codes of a walled room box: corners, walls and floor, by where a cell
// sits in the box. Every generator that carves a room box reads this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tile_codes.h"

namespace varnak {

// The codes of one row of a box: its left end, every cell between, its right end.
struct RoomBoxRow {
  std::int32_t left = TILE_EMPTY;
  std::int32_t inner = TILE_EMPTY;
  std::int32_t right = TILE_EMPTY;

  // A row one cell wide is its right end.
  constexpr std::int32_t At(int c, int width) const { return c == width - 1 ? right : c == 0 ? left : inner; }
};

// The three kinds of box row, top to bottom.
enum class RoomBoxRowKind : std::size_t { kTop = 0, kMiddle = 1, kBottom = 2 };

inline constexpr std::array<RoomBoxRow, 3> kRoomBoxRows = {{
    {TILE_CORNER_NW, TILE_WALL_N, TILE_CORNER_NE},  // top wall
    {TILE_WALL_W, TILE_FLOOR, TILE_WALL_E},         // floor between the side walls
    {TILE_CORNER_SW, TILE_WALL_S, TILE_CORNER_SE},  // bottom wall
}};

// The kind of row r (0 at the top) of a box `height` rows tall. A box one
// row tall is its top wall.
constexpr RoomBoxRowKind RoomBoxRowKindAt(int r, int height) {
  return r == 0 ? RoomBoxRowKind::kTop : r == height - 1 ? RoomBoxRowKind::kBottom : RoomBoxRowKind::kMiddle;
}

constexpr const RoomBoxRow& RoomBoxRowOf(RoomBoxRowKind kind) { return kRoomBoxRows[static_cast<std::size_t>(kind)]; }

// The code of cell (r, c) of a box of height x width cells, (0, 0) its top-left corner.
constexpr std::int32_t RoomBoxCode(int r, int c, int height, int width) {
  return RoomBoxRowOf(RoomBoxRowKindAt(r, height)).At(c, width);
}

}  // namespace varnak
