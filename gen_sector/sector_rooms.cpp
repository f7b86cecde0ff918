#include "floor/carve_room.h"
#include "sector_generation.h"
#include "sector_validity.h"

namespace varnak {

namespace {

constexpr int kSectorsPerSide = 3;
constexpr int kMaxRooms = 8;
constexpr int kSectorExtent = 6;  // rooms use the first six rows and columns

// One attempt: draws for all nine sectors into the room list.
void DrawRoomAttempt(FixedList<Room, 9>& rooms, RandomSource& random) {
  for (int sr = 0; sr < kSectorsPerSide; ++sr) {
    for (int sc = 0; sc < kSectorsPerSide; ++sc) {
      // The presence draw is made for every sector, even when no room fits.
      const std::int32_t d = RandRange(random, 0, 9);
      if (d > 6 || static_cast<int>(rooms.size()) >= kMaxRooms) continue;
      Room room;
      room.sectorLeft = kSectorSpan * sc;
      room.sectorTop = kSectorSpan * sr;
      room.sector = kSectorsPerSide * sr + sc + 1;
      room.width = RandRange(random, 4, 6);
      room.height = RandRange(random, 4, 6);
      room.left = RandRange(random, room.sectorLeft, room.sectorLeft + kSectorExtent - room.width);
      room.top = RandRange(random, room.sectorTop, room.sectorTop + kSectorExtent - room.height);
      rooms.push_back(room);
    }
  }
}

// The sectors one attempt fills, with the same draws as DrawRoomAttempt but
// only the presence draws looked at: a room's four size and place draws are
// skipped in one step.
SectorMask DrawnSectors(RandomSource& random, int& roomCount) {
  SectorMask occupied = 0;
  roomCount = 0;
  for (int sector = 1; sector <= kSectorsPerSide * kSectorsPerSide; ++sector) {
    if (RandRange(random, 0, 9) > 6 || roomCount >= kMaxRooms) continue;
    random.Skip(4);
    occupied |= SectorBit(sector);
    ++roomCount;
  }
  return occupied;
}

}  // namespace

void DrawGuideLines(SectorGeneration& g) {
  for (int line : kGuideLines) {
    for (int r = 0; r < kDungeonSide; ++r) g.grid[r][line] = TILE_GUIDE_V;
  }
  // Horizontal lines last, so the crossings hold TILE_GUIDE_H.
  for (int line : kGuideLines) {
    for (int c = 0; c < kDungeonSide; ++c) g.grid[line][c] = TILE_GUIDE_H;
  }
}

void PlaceRooms(SectorGeneration& g) {
  // Attempts are tried on their presence draws alone; the one kept is drawn
  // again, rooms and all, from where it started.
  RandomSource random = g.random;  // in registers: room stores could alias the source
  for (;;) {
    const RandomSource attempt = random;
    int roomCount = 0;
    const SectorMask occupied = DrawnSectors(random, roomCount);
    if (!IsRejectedLayout(occupied, roomCount)) {
      random = attempt;
      break;
    }
  }
  g.rooms.clear();
  DrawRoomAttempt(g.rooms, random);
  g.random = random;
  g.floor = {};
  for (const Room& room : g.rooms) {
    CarveRoom(g.grid, room.top, room.left, room.height, room.width);
    AddRoomFloor(g.floor, room.top, room.left, room.height, room.width);
  }
}

}  // namespace varnak
