#include "area_generation.h"
#include "area_rules.h"
#include "floor/vector/clear_words.h"

namespace varnak {

namespace {

using area_rules::kDoorInset;
using area_rules::kRunSides;

// One straight run away from a room on `side`: door, doorway, then corridor
// up to and including cell `steps` along the side's step, which replaces the
// division-line cell and marks where the run meets it. The corridor goes
// in blocks of four from the line back towards the room, so that a run's
// length (as good as random) seldom decides a branch: a block that reaches
// past the doorway writes over the doorway, the door and the room's floor
// cell behind the door, which are written last. That cell is floor while a
// door keeps off the box's corners (fast::kDigCorridorsFits).
template <std::size_t kSide>
void DigRun(DungeonGrid& grid, int r, int c, int steps) {
  constexpr area_rules::RunSide side = kRunSides[kSide];
  constexpr int dr = side.dr, dc = side.dc;
  const auto block = [&](int i) {
    for (int k = 0; k < 4; ++k) grid[r + (i - k) * dr][c + (i - k) * dc] = side.corridor;
  };
  block(steps);
  for (int i = steps - 4; i >= 3; i -= 4) block(i);
  grid[r - dr][c - dc] = TILE_FLOOR;
  grid[r][c] = side.door;
  grid[r + dr][c + dc] = side.doorway;
  grid[r + 2 * dr][c + 2 * dc] = side.corridor;
}

// A door's row (west, east) or column (north, south) along a wall of `length` cells from `start`.
int DrawDoorPosition(RandomSource& random, int start, int length) {
  return DrawRemainder(random.Next(), length - 2 * kDoorInset) + start + kDoorInset;
}

}  // namespace

void fast::DigCorridors(AreaGeneration& g) {
  vector::ClearWords(g.verticalRunEnds);
  vector::ClearWords(g.horizontalRunEnds);
  g.runEndCount = 0;
  LocalSource local(g.random);
  RandomSource& random = *local;
  for (const Area& a : g.areas) {
    const int x = a.roomX, y = a.roomY, w = a.roomW, h = a.roomH;
    // Sides on the map edge draw nothing.
    if (a.x > 0) {
      const int row = DrawDoorPosition(random, y, h);
      DigRun<0>(g.grid, row, x + 1, x + 1 - (a.x - 1));
      RecordRunEnd(g, true, row, a.x - 1);
    }
    if (a.x + a.w < area_rules::kMapSide) {
      const int row = DrawDoorPosition(random, y, h);
      DigRun<1>(g.grid, row, x + w - 2, a.x + a.w - (x + w - 2));
      RecordRunEnd(g, true, row, a.x + a.w);
    }
    if (a.y > 0) {
      const int column = DrawDoorPosition(random, x, w);
      DigRun<2>(g.grid, y + 1, column, y + 1 - (a.y - 1));
      RecordRunEnd(g, false, a.y - 1, column);
    }
    if (a.y + a.h < area_rules::kMapSide) {
      const int column = DrawDoorPosition(random, x, w);
      DigRun<3>(g.grid, y + h - 2, column, a.y + a.h - (y + h - 2));
      RecordRunEnd(g, false, a.y + a.h, column);
    }
  }
}

}  // namespace varnak
