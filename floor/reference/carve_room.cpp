/*
 * Builds a room box from the shared code table and marks its floor as row bits.
 */
#include "carve_room.h"

#include "floor/room_box.h"

namespace varnak {

void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) grid[top + r][left + c] = RoomBoxCode(r, c, height, width);
  }
}

void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width) {
  // Both loops skip the outer ring: a 3 x 3 box marks one cell.
  for (int r = 1; r < height - 1; ++r) {
    for (int c = 1; c < width - 1; ++c) floor[static_cast<std::size_t>(top + r)] |= std::uint32_t{1} << (left + c);
  }
}

}  // namespace varnak
