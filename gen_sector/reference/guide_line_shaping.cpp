#include <algorithm>

#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_rules.h"

namespace varnak::reference {

namespace {

using sector_rules::kGuideLines;
using sector_rules::kTrimSegment;

// One trimming pass over a line: `at(i)` is its i-th cell. Per segment, a
// forward scan erases up to the segment's first corridor end, then a
// backward scan from the segment's last cell down to index 1 erases down to
// the nearest corridor end. Other codes are passed over. The last segment
// ends with the line.
template <class Cell, class Erasable>
void TrimLine(Cell at, std::int32_t end, Erasable erasable) {
  for (int s = 0; s < kDungeonSide; s += kTrimSegment) {
    const int last = std::min(s + kTrimSegment, kDungeonSide) - 1;
    for (int i = s; i <= last; ++i) {
      std::int32_t& cell = at(i);
      if (erasable(cell)) {
        cell = TILE_EMPTY;
      } else if (cell == end) {
        break;
      }
    }
    for (int i = last; i >= 1; --i) {
      std::int32_t& cell = at(i);
      if (erasable(cell)) {
        cell = TILE_EMPTY;
      } else if (cell == end) {
        break;
      }
    }
  }
}

bool Opens(std::int32_t code) { return code >= sector_rules::kLowestBendOpening; }

}  // namespace

void TrimGuideLines(SectorGeneration& g) {
  // Vertical lines end corridors from east and west doors and lose both guide codes.
  for (int column : kGuideLines) {
    TrimLine([&](int r) -> std::int32_t& { return g.grid[r][column]; }, TILE_CORRIDOR_H,
             [](std::int32_t code) { return code == TILE_GUIDE_V || code == TILE_GUIDE_H; });
  }
  // Horizontal lines end corridors from north and south doors.
  for (int row : kGuideLines) {
    TrimLine([&](int c) -> std::int32_t& { return g.grid[row][c]; }, TILE_CORRIDOR_V,
             [](std::int32_t code) { return code == TILE_GUIDE_H; });
  }
  for (std::int32_t& cell : g.grid.cells) {
    if (cell == TILE_GUIDE_H) {
      cell = TILE_CORRIDOR_H;
    } else if (cell == TILE_GUIDE_V) {
      cell = TILE_CORRIDOR_V;
    }
  }
}

void ShapeBends(SectorGeneration& g) {
  const auto open = [&g](int r, int c) {
    return r >= 0 && r < kDungeonSide && c >= 0 && c < kDungeonSide && Opens(g.grid[r][c]);
  };
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) {
      std::int32_t& cell = g.grid[r][c];
      if (cell != TILE_CORRIDOR_H && cell != TILE_CORRIDOR_V) continue;
      const std::int32_t bend = sector_rules::BendFor({open(r - 1, c), open(r, c + 1), open(r + 1, c), open(r, c - 1)});
      if (bend != 0) cell = bend;
    }
  }
}

}  // namespace varnak::reference
