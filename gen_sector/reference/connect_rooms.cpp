#include "floor/random_source.h"
#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_rules.h"

namespace varnak::reference {

namespace {

using sector_rules::kDoorChance;
using sector_rules::kGuideLineOffset;
using sector_rules::kSectorSpan;
using sector_rules::kSectorsPerSide;

enum DoorSide { kNorth, kEast, kSouth, kWest };

// What a door on each side is made of, and the step out of the room through it.
struct DoorCodes {
  std::int32_t plainWall, door, doorway, corridor;
  int outRow, outCol;
};
constexpr DoorCodes kDoorCodes[4] = {
    {TILE_WALL_N, TILE_DOOR_N, TILE_DOORWAY_N, TILE_CORRIDOR_V, -1, 0},
    {TILE_WALL_E, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_H, 0, +1},
    {TILE_WALL_S, TILE_DOOR_S, TILE_DOORWAY_S, TILE_CORRIDOR_V, +1, 0},
    {TILE_WALL_W, TILE_DOOR_W, TILE_DOORWAY_W, TILE_CORRIDOR_H, 0, -1},
};

// Searches room a's wall on `side` for its door, pass after pass, then
// writes the doorway and the corridor on to the guide line beyond it.
void OpenDoor(SectorGeneration& g, const Room& a, DoorSide side) {
  const DoorCodes& codes = kDoorCodes[side];
  const int bottom = a.top + a.height - 1, right = a.left + a.width - 1;
  // The wall's first cell and the step along it.
  const int firstRow = side == kSouth ? bottom : a.top;
  const int firstCol = side == kEast ? right : a.left;
  const bool across = side == kNorth || side == kSouth;  // the wall runs from west to east
  const int length = across ? a.width : a.height;

  int doorRow = 0, doorCol = 0;
  bool found = false;
  while (!found) {
    for (int i = 0; i < length; ++i) {
      const int r = firstRow + (across ? 0 : i), c = firstCol + (across ? i : 0);
      if (g.grid[r][c] != codes.plainWall || found) continue;
      if (kDoorChance.Passes(RandRange(g.random, kDoorChance.range.lo, kDoorChance.range.hi))) {
        g.grid[r][c] = codes.door;
        doorRow = r;
        doorCol = c;
        found = true;
      }
    }
  }

  g.grid[doorRow + codes.outRow][doorCol + codes.outCol] = codes.doorway;
  // The guide line on this side of the room's sector.
  const int sectorStart = across ? a.sectorTop : a.sectorLeft;
  const int line = sectorStart + kGuideLineOffset - (side == kNorth || side == kWest ? kSectorSpan : 0);
  int r = doorRow + 2 * codes.outRow, c = doorCol + 2 * codes.outCol;
  for (;;) {
    g.grid[r][c] = codes.corridor;
    if ((across ? r : c) == line) break;
    r += codes.outRow;
    c += codes.outCol;
  }
}

}  // namespace

void ConnectRooms(SectorGeneration& g) {
  for (const Room& a : g.rooms) {
    for (const Room& b : g.rooms) {
      if (b.sector == a.sector - kSectorsPerSide) {
        OpenDoor(g, a, kNorth);
      } else if (b.sector == a.sector + 1 && a.sector % kSectorsPerSide != 0) {
        OpenDoor(g, a, kEast);
      } else if (b.sector == a.sector + kSectorsPerSide) {
        OpenDoor(g, a, kSouth);
      } else if (b.sector == a.sector - 1 && (a.sector - 1) % kSectorsPerSide != 0) {
        OpenDoor(g, a, kWest);
      }
    }
  }
}

}  // namespace varnak::reference
