#include "area_generation.h"
#include "floor/vector/clear_words.h"
#include "floor/vector/draw_remainder.h"

namespace varnak {

namespace {

// One straight run away from a room: door, doorway, then corridor up to and
// including cell `steps` along the step (dr, dc), which replaces the
// division-line cell and marks where the run meets it. The corridor goes
// in blocks of four from the line back towards the room, so that a run's
// length (as good as random) seldom decides a branch: a block that reaches
// past the doorway writes over the doorway, the door and the room's floor
// cell behind the door, which are written last. That cell is floor: a
// door is never in a wall's end cells.
template <int dr, int dc>
void DigRun(DungeonGrid& grid, int r, int c, int steps, std::int32_t door, std::int32_t doorway,
            std::int32_t corridor) {
  const auto block = [&](int i) {
    for (int k = 0; k < 4; ++k) grid[r + (i - k) * dr][c + (i - k) * dc] = corridor;
  };
  block(steps);
  for (int i = steps - 4; i >= 3; i -= 4) block(i);
  grid[r - dr][c - dc] = TILE_FLOOR;
  grid[r][c] = door;
  grid[r + dr][c + dc] = doorway;
  grid[r + 2 * dr][c + 2 * dc] = corridor;
}

}  // namespace

void DigCorridors(AreaGeneration& g) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  ClearWords(g.verticalRunEnds);
  ClearWords(g.horizontalRunEnds);
  g.runEndCount = 0;
  for (const Area& a : g.areas) {
    const int x = a.roomX, y = a.roomY, w = a.roomW, h = a.roomH;
    // Door positions keep two cells from the rectangle's corners, so a door
    // never replaces a room corner. Sides on the map edge draw nothing.
    if (a.x > 0) {
      const int row = DrawRemainder(random.Next(), h - 4) + y + 2;
      DigRun<0, -1>(g.grid, row, x + 1, x + 1 - (a.x - 1), TILE_DOOR_W, TILE_DOORWAY_W, TILE_CORRIDOR_H);
      RecordRunEnd(g, true, row, a.x - 1);
    }
    if (a.x + a.w < kDungeonSide) {
      const int row = DrawRemainder(random.Next(), h - 4) + y + 2;
      DigRun<0, 1>(g.grid, row, x + w - 2, a.x + a.w - (x + w - 2), TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_H);
      RecordRunEnd(g, true, row, a.x + a.w);
    }
    if (a.y > 0) {
      const int column = DrawRemainder(random.Next(), w - 4) + x + 2;
      DigRun<-1, 0>(g.grid, y + 1, column, y + 1 - (a.y - 1), TILE_DOOR_N, TILE_DOORWAY_N, TILE_CORRIDOR_V);
      RecordRunEnd(g, false, a.y - 1, column);
    }
    if (a.y + a.h < kDungeonSide) {
      const int column = DrawRemainder(random.Next(), w - 4) + x + 2;
      DigRun<1, 0>(g.grid, y + h - 2, column, a.y + a.h - (y + h - 2), TILE_DOOR_S, TILE_DOORWAY_S, TILE_CORRIDOR_V);
      RecordRunEnd(g, false, a.y + a.h, column);
    }
  }
  g.random = random;
}

}  // namespace varnak
