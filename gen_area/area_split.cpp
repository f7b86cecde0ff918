#include <array>

#include "area_generation.h"
#include "floor/vector/draw_remainder.h"

namespace varnak {

namespace {

// An area this wide (or tall) or more can take a line with a part of at least
// kMinAreaSide cells on both sides.
constexpr int kSplittable = 2 * kMinAreaSide + 1;

// The line of a split at column (or row) `at` of `parent`, as the split draws
// it, and the two parts on either side of it.
GridLine LineOfSplit(const Area& parent, bool vertical, int at) {
  return vertical ? GridLine{true, at, parent.y, parent.y + parent.h - 1}
                  : GridLine{false, at, parent.x, parent.x + parent.w - 1};
}

void HalvesOfSplit(const Area& parent, bool vertical, int at, Area& first, Area& second) {
  first.x = parent.x;
  first.y = parent.y;
  first.w = vertical ? at - parent.x : parent.w;
  first.h = vertical ? parent.h : at - parent.y;
  second.x = vertical ? at + 1 : parent.x;
  second.y = vertical ? parent.y : at + 1;
  second.w = vertical ? parent.x + parent.w - at - 1 : parent.w;
  second.h = vertical ? parent.h : parent.y + parent.h - at - 1;
}

void DrawGuideLine(DungeonGrid& grid, const GridLine& line) {
  for (int i = line.first; i <= line.last; ++i) {
    if (line.vertical) {
      grid[i][line.at] = TILE_GUIDE_V;
    } else {
      grid[line.at][i] = TILE_GUIDE_H;
    }
  }
}

// Splits `parent` the drawn way; it must be large enough that way.
void Split(AreaGeneration& g, RandomSource& random, const Area& parent, bool vertical, bool drawGuides, Area& first,
           Area& second) {
  const int side = vertical ? parent.w : parent.h;
  const int at = (vertical ? parent.x : parent.y) + kMinAreaSide +
                 DrawRemainder(random.Next(), side - 2 * kMinAreaSide);
  const GridLine line = LineOfSplit(parent, vertical, at);
  if (drawGuides) DrawGuideLine(g.grid, line);
  g.lines.push_back(line);
  HalvesOfSplit(parent, vertical, at, first, second);
}

// The areas still to split, the next one last: each split puts its second
// half under its first, so the leaves come depth first, first half first.
// The pending areas do not overlap and are at least 6 x 6 cells each.
void SplitAll(AreaGeneration& g, const Area& area, bool drawGuides) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  // Just the rectangles, left uninitialised: an array of Area would be
  // cleared, 512 bytes, on every call.
  struct Pending {
    std::int32_t x, y, w, h;
  };
  std::array<Pending, 16> pending;
  std::size_t count = 0;
  pending[count++] = {area.x, area.y, area.w, area.h};
  while (count > 0) {
    const Pending p = pending[--count];
    const Area next{p.x, p.y, p.w, p.h};
    // The drawn direction alone decides: an area too small for it becomes a
    // leaf even when the other direction would fit. Both directions take the
    // same path: which one was drawn is as good as random.
    const bool vertical = random.Next() % 2 == 0;
    if ((vertical ? next.w : next.h) < kSplittable) {
      g.areas.push_back(next);
      continue;
    }
    Area first;
    Area second;
    Split(g, random, next, vertical, drawGuides, first, second);
    pending[count++] = {second.x, second.y, second.w, second.h};
    pending[count++] = {first.x, first.y, first.w, first.h};
  }
  g.random = random;
}

}  // namespace

void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.w < kSplittable) return;
  Split(g, g.random, parent, true, true, first, second);
}

void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.h < kSplittable) return;
  Split(g, g.random, parent, false, true, first, second);
}

void SplitArea(AreaGeneration& g, const Area& area) { SplitAll(g, area, true); }

void SplitAreaWithoutGuides(AreaGeneration& g, const Area& area) { SplitAll(g, area, false); }

}  // namespace varnak
