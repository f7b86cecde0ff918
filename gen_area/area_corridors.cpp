#include "area_generation.h"
#include "clear_rows.h"
#include "draw_remainder.h"

namespace varnak {

namespace {

// One straight run away from a room: door, doorway, then corridor up to and
// including `last` along the step (dr, dc). Every cell is overwritten; the
// last one replaces the division-line cell and marks where the run meets it.
void DigRun(DungeonGrid& grid, int r, int c, int dr, int dc, int steps, std::int32_t door,
            std::int32_t doorway, std::int32_t corridor) {
  grid[r][c] = door;
  grid[r + dr][c + dc] = doorway;
  for (int i = 2; i <= steps; ++i) grid[r + i * dr][c + i * dc] = corridor;
}

}  // namespace

void DigCorridors(AreaGeneration& g) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  ClearRows(g.verticalRunEnds);
  ClearRows(g.horizontalRunEnds);
  g.runEndCount = 0;
  for (const Area& a : g.areas) {
    const int x = a.roomX, y = a.roomY, w = a.roomW, h = a.roomH;
    // Door positions keep two cells from the rectangle's corners, so a door
    // never replaces a room corner. Sides on the map edge draw nothing.
    if (a.x > 0) {
      const int row = DrawRemainder(random.Next(), h - 4) + y + 2;
      DigRun(g.grid, row, x + 1, 0, -1, x + 1 - (a.x - 1), TILE_DOOR_W, TILE_DOORWAY_W,
             TILE_CORRIDOR_H);
      RecordRunEnd(g, true, row, a.x - 1);
    }
    if (a.x + a.w < kDungeonSide) {
      const int row = DrawRemainder(random.Next(), h - 4) + y + 2;
      DigRun(g.grid, row, x + w - 2, 0, 1, a.x + a.w - (x + w - 2), TILE_DOOR_E, TILE_DOORWAY_E,
             TILE_CORRIDOR_H);
      RecordRunEnd(g, true, row, a.x + a.w);
    }
    if (a.y > 0) {
      const int column = DrawRemainder(random.Next(), w - 4) + x + 2;
      DigRun(g.grid, y + 1, column, -1, 0, y + 1 - (a.y - 1), TILE_DOOR_N, TILE_DOORWAY_N,
             TILE_CORRIDOR_V);
      RecordRunEnd(g, false, a.y - 1, column);
    }
    if (a.y + a.h < kDungeonSide) {
      const int column = DrawRemainder(random.Next(), w - 4) + x + 2;
      DigRun(g.grid, y + h - 2, column, 1, 0, a.y + a.h - (y + h - 2), TILE_DOOR_S, TILE_DOORWAY_S,
             TILE_CORRIDOR_V);
      RecordRunEnd(g, false, a.y + a.h, column);
    }
  }
  g.random = random;
}

}  // namespace varnak
