#include "floor/vector/clear_words.h"
#include "gen_area/area_rules.h"
#include "gen_area/reference/area_reference.h"

namespace varnak::reference {

namespace {

using area_rules::kDoorInset;
using area_rules::kRoomMargin;
using area_rules::kRunSides;

// Writes one run on `side` from the door at (r, c) away from the room: door,
// doorway, then corridor up to and including (lastR, lastC) on the line.
void DigRun(DungeonGrid& grid, const area_rules::RunSide& side, int r, int c, int lastR, int lastC) {
  grid[r][c] = side.door;
  r += side.dr;
  c += side.dc;
  grid[r][c] = side.doorway;
  while (r != lastR || c != lastC) {
    r += side.dr;
    c += side.dc;
    grid[r][c] = side.corridor;
  }
}

// A door's row (west, east) or column (north, south) along a room side of
// `length` cells from `start`, clear of the corners.
int DrawDoorPosition(RandomSource& random, int start, int length) {
  return random.Next() % (length - 2 * kDoorInset) + start + kDoorInset;
}

}  // namespace

void DigCorridors(AreaGeneration& g) {
  vector::ClearWords(g.verticalRunEnds);
  vector::ClearWords(g.horizontalRunEnds);
  g.runEndCount = 0;
  for (const Area& a : g.areas) {
    const int x = a.roomX, y = a.roomY, w = a.roomW, h = a.roomH;
    // Sides on the map edge draw nothing. A door stands on the carved room's
    // wall, inside the room rectangle's margin.
    if (a.x > 0) {
      const int row = DrawDoorPosition(g.random, y, h);
      DigRun(g.grid, kRunSides[0], row, x + kRoomMargin, row, a.x - 1);
      RecordRunEnd(g, true, row, a.x - 1);
    }
    if (a.x + a.w < area_rules::kMapSide) {
      const int row = DrawDoorPosition(g.random, y, h);
      DigRun(g.grid, kRunSides[1], row, x + w - 1 - kRoomMargin, row, a.x + a.w);
      RecordRunEnd(g, true, row, a.x + a.w);
    }
    if (a.y > 0) {
      const int column = DrawDoorPosition(g.random, x, w);
      DigRun(g.grid, kRunSides[2], y + kRoomMargin, column, a.y - 1, column);
      RecordRunEnd(g, false, a.y - 1, column);
    }
    if (a.y + a.h < area_rules::kMapSide) {
      const int column = DrawDoorPosition(g.random, x, w);
      DigRun(g.grid, kRunSides[3], y + h - 1 - kRoomMargin, column, a.y + a.h, column);
      RecordRunEnd(g, false, a.y + a.h, column);
    }
  }
}

}  // namespace varnak::reference
