/*
 * Lays the guide lines and chooses the rooms. An attempt exists only as records in g.rooms, judged
 * by its room count and filled sectors; cells are carved once it passes, so a rejected one leaves
 * no trace on the grid.
 */
#include "floor/random_source.h"
#include "floor/room_box.h"
#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_rules.h"

namespace varnak::reference {

using sector_rules::kFewestRooms;
using sector_rules::kGuideLines;
using sector_rules::kMostRooms;
using sector_rules::kRejectedLayouts;
using sector_rules::kRoomBox;
using sector_rules::kRoomPresence;
using sector_rules::kRoomSide;
using sector_rules::kSectors;
using sector_rules::LayoutRule;
using sector_rules::SectorLeft;
using sector_rules::SectorTop;

namespace {

// True when the rooms of an attempt break a validity rule.
bool BreaksAValidityRule(const FixedList<Room, kSectors>& rooms) {
  if (static_cast<int>(rooms.size()) < kFewestRooms) return true;
  bool occupied[kSectors + 1] = {};
  for (const Room& room : rooms) occupied[room.sector] = true;
  for (const LayoutRule& rule : kRejectedLayouts) {
    bool holds = true;
    // A 0 in either list asks nothing. A rule of zeros alone would match every attempt, and
    // PlaceRooms would never finish.
    for (int sector : rule.occupied) holds = holds && (sector == 0 || occupied[sector]);
    for (int sector : rule.empty) holds = holds && (sector == 0 || !occupied[sector]);
    if (holds) return true;
  }
  return false;
}

int RandIn(RandomSource& random, DrawRange range) { return RandRange(random, range.lo, range.hi); }

}  // namespace

void DrawGuideLines(SectorGeneration& g) {
  for (int column : kGuideLines) {
    for (int r = 0; r < kDungeonSide; ++r) g.grid[r][column] = TILE_GUIDE_V;
  }
  // A crossing ends up as TILE_GUIDE_H, which is why trimming a vertical line must erase both
  // guide codes.
  for (int row : kGuideLines) {
    for (int c = 0; c < kDungeonSide; ++c) g.grid[row][c] = TILE_GUIDE_H;
  }
}

void PlaceRooms(SectorGeneration& g) {
  do {
    // The random source is not rewound: a new attempt draws on from where the rejected one
    // stopped.
    g.rooms.clear();
    for (int sector = 1; sector <= kSectors; ++sector) {
      // Drawn for every sector, also when no room can be added any more.
      const bool present = kRoomPresence.Passes(RandIn(g.random, kRoomPresence.range));
      if (!present || static_cast<int>(g.rooms.size()) >= kMostRooms) continue;
      Room room;
      room.sectorLeft = SectorLeft(sector);
      room.sectorTop = SectorTop(sector);
      room.sector = sector;
      room.width = RandIn(g.random, kRoomSide);
      room.height = RandIn(g.random, kRoomSide);
      // Size is drawn before place because it bounds it: a room kRoomBox wide can only start at
      // sectorLeft, one 2 cells narrower at offsets 0 to 2.
      room.left = RandRange(g.random, room.sectorLeft, room.sectorLeft + kRoomBox - room.width);
      room.top = RandRange(g.random, room.sectorTop, room.sectorTop + kRoomBox - room.height);
      g.rooms.push_back(room);
    }
  } while (BreaksAValidityRule(g.rooms));
  for (const Room& room : g.rooms) CarveSectorRoom(g.grid, room);
}

// Writes the room's own cells only; the rest of its sector box keeps what it held.
void CarveSectorRoom(DungeonGrid& grid, const Room& room) {
  for (int r = 0; r < room.height; ++r)
    for (int c = 0; c < room.width; ++c) grid[room.top + r][room.left + c] = RoomBoxCode(r, c, room.height, room.width);
}

}  // namespace varnak::reference
