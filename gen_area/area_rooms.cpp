#include "area_generation.h"
#include "clear_rows.h"
#include "draw_remainder.h"
#include "floor/carve_room.h"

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

}  // namespace

void PlaceAreaRooms(AreaGeneration& g) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  ClearRows(g.floor);
  for (Area& a : g.areas) {
    // All four draws of an area come before its carving and the next area.
    a.roomW = DrawRoomSide(random, a.w);
    a.roomH = DrawRoomSide(random, a.h);
    a.roomX = DrawRemainder(random.Next(), a.w - a.roomW + 1) + a.x;
    a.roomY = DrawRemainder(random.Next(), a.h - a.roomH + 1) + a.y;
    // The rectangle's outer ring stays uncarved: it holds the doorways.
    CarveRoom(g.grid, a.roomY + 1, a.roomX + 1, a.roomH - 2, a.roomW - 2);
    AddRoomFloor(g.floor, a.roomY + 1, a.roomX + 1, a.roomH - 2, a.roomW - 2);
  }
  g.random = random;
}

}  // namespace varnak
