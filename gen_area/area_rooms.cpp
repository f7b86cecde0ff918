#include <array>
#include <cstdlib>
#include <cstring>

#include "area_generation.h"
#include "area_rules.h"
#include "floor/room_box.h"
#include "floor/vector/clear_words.h"

namespace varnak {

namespace {

using area_rules::kLargestBox;
using area_rules::kRoomMargin;
using area_rules::kRoomSide;
using area_rules::kSmallestBox;

// Each box row is written as its first four cells and its last four, and a
// box as its first three rows and its last three, overlapping in a smaller
// box: one path for every box size, whose size is as good as random.
constexpr int kQuad = 4;
// The box sizes this fits are fast::kPlaceAreaRoomsFits; the driver runs the
// reference step for any other.

// A room side that fits an area side of `side` cells: drawn over the whole
// area side and redrawn until it is within the room side limit.
std::int32_t DrawRoomSide(RandomSource& random, std::int32_t side) {
  std::int32_t room = 0;
  do {
    room = DrawRemainder(random.Next(), side - kRoomSide.lo + 1) + kRoomSide.lo;
  } while (room > kRoomSide.hi);
  return room;
}

// The box rows (room_box.h) as four cells from the row's left end and four
// up to its right end, by box width: [width - kSmallestBox][row kind][end].
using Quad = std::array<std::int32_t, kQuad>;
constexpr auto kBoxQuads = [] {
  std::array<std::array<std::array<Quad, 2>, 3>, kLargestBox - kSmallestBox + 1> quads{};
  for (int width = kSmallestBox; width <= kLargestBox; ++width) {
    for (std::size_t kind = 0; kind < 3; ++kind) {
      auto& ends = quads[static_cast<std::size_t>(width - kSmallestBox)][kind];
      for (int i = 0; i < kQuad; ++i) {
        ends[0][static_cast<std::size_t>(i)] = kRoomBoxRows[kind].At(i, width);
        ends[1][static_cast<std::size_t>(i)] = kRoomBoxRows[kind].At(width - kQuad + i, width);
      }
    }
  }
  return quads;
}();

// Carves a room box of height x width cells at (top, left) from the shared
// box table and marks its floor cells, without a branch on the box's size.
void CarveAreaRoom(DungeonGrid& grid, DungeonRows& floor, int top, int left, int height, int width) {
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)grid[top][left];
    (void)grid[top + height - 1][left + width - 1];
    if (height < kSmallestBox || height > kLargestBox || width < kSmallestBox || width > kLargestBox) std::abort();
  }
  const auto& quads = kBoxQuads[static_cast<std::size_t>(width - kSmallestBox)];
  std::int32_t* const first = &grid[top][left];
  const auto row = [&](int r, RoomBoxRowKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    std::memcpy(first + r * kDungeonSide, quads[k][0].data(), sizeof(Quad));
    std::memcpy(first + r * kDungeonSide + width - kQuad, quads[k][1].data(), sizeof(Quad));
  };
  row(0, RoomBoxRowKind::kTop);
  row(1, RoomBoxRowKind::kMiddle);
  row(2, RoomBoxRowKind::kMiddle);
  row(height - 3, RoomBoxRowKind::kMiddle);
  row(height - 2, RoomBoxRowKind::kMiddle);
  row(height - 1, RoomBoxRowKind::kBottom);
  const std::uint32_t columns = ((std::uint32_t{1} << (width - 2)) - 1) << (left + 1);
  const auto at = static_cast<std::size_t>(top);
  floor[at + 1] |= columns;
  floor[at + 2] |= columns;
  floor[at + static_cast<std::size_t>(height) - 3] |= columns;
  floor[at + static_cast<std::size_t>(height) - 2] |= columns;
}

}  // namespace

void fast::PlaceAreaRooms(AreaGeneration& g) {
  vector::ClearWords(g.floor);
  LocalSource local(g.random);
  RandomSource& random = *local;
  for (Area& a : g.areas) {
    // All four draws of an area come before its carving and the next area.
    a.roomW = DrawRoomSide(random, a.w);
    a.roomH = DrawRoomSide(random, a.h);
    a.roomX = DrawRemainder(random.Next(), a.w - a.roomW + 1) + a.x;
    a.roomY = DrawRemainder(random.Next(), a.h - a.roomH + 1) + a.y;
    CarveAreaRoom(g.grid, g.floor, a.roomY + kRoomMargin, a.roomX + kRoomMargin, a.roomH - 2 * kRoomMargin,
                  a.roomW - 2 * kRoomMargin);
  }
}

}  // namespace varnak
