#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen_area/area_generation.h"
#include "gen_area/reference/area_reference.h"

namespace varnak {

inline void PrintTo(const Area& a, std::ostream* os) {
  *os << "(" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << " | room " << a.roomX << ", " << a.roomY << ", "
      << a.roomW << ", " << a.roomH << ")";
}

namespace testing {

// How many draws lead from `from` to the state of `to`, or -1 beyond a limit.
inline int DrawsBetween(RandomSource from, const RandomSource& to) {
  for (int n = 0; n < 100000; ++n) {
    if (from.State() == to.State()) return n;
    from.Next();
  }
  return -1;
}

// A generation seeded as a call would be, with an empty grid, before the split.
inline void StartGeneration(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
}

// Area (x, y, w, h) with its room fields 0, as the split appends it.
constexpr Area Leaf(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Area{x, y, w, h, 0, 0, 0, 0};
}

// The area every split starts from.
inline constexpr Area kWholeMap = Leaf(0, 0, kDungeonSide, kDungeonSide);

// Draws the guide codes of the division lines in g.lines.
inline void DrawRecordedLines(AreaGeneration& g) {
  for (const GridLine& line : g.lines) {
    for (int k = line.first; k <= line.last; ++k) {
      if (line.vertical) {
        g.grid[k][line.at] = TILE_GUIDE_V;
      } else {
        g.grid[line.at][k] = TILE_GUIDE_H;
      }
    }
  }
}

// A step of the generation under test, named for the test's name.
struct AreaStep {
  const char* name;
  void (*run)(AreaGeneration&);
};

inline void PrintTo(const AreaStep& step, std::ostream* os) { *os << step.name; }

inline std::string AreaStepName(const ::testing::TestParamInfo<AreaStep>& info) { return info.param.name; }

// The room steps a floor is made with: the reference, and the fast one where
// the rules hold what it was written for (elsewhere the driver runs the
// reference in its place).
inline std::vector<AreaStep> RoomSteps() {
  std::vector<AreaStep> steps = {{"Reference", &reference::PlaceAreaRooms}};
  if constexpr (fast::kPlaceAreaRoomsFits) steps.push_back({"Fast", &fast::PlaceAreaRooms});
  return steps;
}

// The same for the corridor step.
inline std::vector<AreaStep> CorridorSteps() {
  std::vector<AreaStep> steps = {{"Reference", &reference::DigCorridors}};
  if constexpr (fast::kDigCorridorsFits) steps.push_back({"Fast", &fast::DigCorridors});
  return steps;
}

// A walled room box of height x width cells at (top, left), cell by cell:
// corners, the four walls, floor inside.
inline void DrawBox(DungeonGrid& grid, int top, int left, int height, int width) {
  const int bottom = top + height - 1, right = left + width - 1;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      std::int32_t code = TILE_FLOOR;
      if (r == top) code = c == left ? TILE_CORNER_NW : c == right ? TILE_CORNER_NE : TILE_WALL_N;
      else if (r == bottom) code = c == left ? TILE_CORNER_SW : c == right ? TILE_CORNER_SE : TILE_WALL_S;
      else if (c == left) code = TILE_WALL_W;
      else if (c == right) code = TILE_WALL_E;
      grid[r][c] = code;
    }
  }
}

// The carved box of the room placed in `a`: its rectangle less the margin.
inline void DrawRoomBox(DungeonGrid& grid, const Area& a) {
  const int margin = area_rules::kRoomMargin;
  DrawBox(grid, a.roomY + margin, a.roomX + margin, a.roomH - 2 * margin, a.roomW - 2 * margin);
}

}  // namespace testing
}  // namespace varnak
