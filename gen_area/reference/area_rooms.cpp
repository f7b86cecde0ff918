#include "floor/reference/carve_room.h"
#include "gen_area/area_rules.h"
#include "gen_area/reference/area_reference.h"

namespace varnak::reference {

namespace {

using area_rules::kRoomMargin;
using area_rules::kRoomSide;

// A room side over an area side of `side` cells, drawn again while it is
// above the room side limit.
std::int32_t DrawRoomSide(RandomSource& random, std::int32_t side) {
  std::int32_t room = random.Next() % (side - kRoomSide.lo + 1) + kRoomSide.lo;
  while (room > kRoomSide.hi) room = random.Next() % (side - kRoomSide.lo + 1) + kRoomSide.lo;
  return room;
}

}  // namespace

void PlaceAreaRooms(AreaGeneration& g) {
  g.floor = {};
  for (Area& a : g.areas) {
    a.roomW = DrawRoomSide(g.random, a.w);
    a.roomH = DrawRoomSide(g.random, a.h);
    a.roomX = g.random.Next() % (a.w - a.roomW + 1) + a.x;
    a.roomY = g.random.Next() % (a.h - a.roomH + 1) + a.y;
    const int top = a.roomY + kRoomMargin, left = a.roomX + kRoomMargin;
    const int height = a.roomH - 2 * kRoomMargin, width = a.roomW - 2 * kRoomMargin;
    CarveRoom(g.grid, top, left, height, width);
    AddRoomFloor(g.floor, top, left, height, width);
  }
}

}  // namespace varnak::reference
