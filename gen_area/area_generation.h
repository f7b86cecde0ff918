#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/fixed_list.h"
#include "floor/guide_lines.h"
#include "floor/random_source.h"

namespace varnak {

// One rectangle of the map and the room drawn inside it. Fields in their
// record order. The area covers columns x..x+w-1 and rows y..y+h-1; the room
// rectangle includes a one-cell margin that is never carved.
struct Area {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t roomX = 0;
  std::int32_t roomY = 0;
  std::int32_t roomW = 0;  // 6..8
  std::int32_t roomH = 0;  // 6..8

  friend bool operator==(const Area&, const Area&) = default;
};

// Everything one area-division generation works on.
struct AreaGeneration {
  DungeonGrid grid;
  RandomSource random;
  Area root;  // x and y stay 0; every call sets w and h to the map side
  // Leaves of the division, in the order appended. Each is at least 6 x 6
  // cells and they do not overlap, so there are at most 576 / 36 of them.
  FixedList<Area, 16> areas;
  FixedList<GridLine, 15> lines;  // the division lines, as drawn
  DungeonRows floor{};            // the floor cells of the carved rooms
  // Line cells where DigCorridors ended a run, recorded as it digs: bit r of
  // word c for cell (r, c) on a vertical line (west and east runs), bit c of
  // word r on a horizontal one (north and south runs).
  std::array<std::uint32_t, kDungeonSide> verticalRunEnds{};
  std::array<std::uint32_t, kDungeonSide> horizontalRunEnds{};
  // The same run ends as cell indices r * kDungeonSide + c, one per run (a
  // cell where two runs meet is in twice), at most four runs per area.
  std::array<std::uint16_t, 4 * 16> runEndCells{};
  std::size_t runEndCount = 0;
  bool furnishWidened = false;  // the last furnishing fell back to furnished cells
};

// Records that a corridor run ended on the division line at cell (r, c):
// for the line steps, which shape only the cells where runs ended.
inline void RecordRunEnd(AreaGeneration& g, bool onVerticalLine, int r, int c) {
  if (onVerticalLine) {
    g.verticalRunEnds[static_cast<std::size_t>(c)] |= std::uint32_t{1} << r;
  } else {
    g.horizontalRunEnds[static_cast<std::size_t>(r)] |= std::uint32_t{1} << c;
  }
  g.runEndCells[g.runEndCount++] = static_cast<std::uint16_t>(r * kDungeonSide + c);
}

// No part of a split may be narrower than this, so only areas of at least
// 2 * kMinAreaSide + 1 cells can be split in a direction.
inline constexpr int kMinAreaSide = 6;

// Draws the division lines of `area` into the grid and appends the leaves of
// its subdivision, depth first, left or upper half first.
void SplitArea(AreaGeneration& g, const Area& area);

// SplitArea with the same draws, leaves and recorded lines, but the guide
// codes left out of the grid: the driver's form. Nothing reads them before
// ShapeDivisionLines, which writes every cell of every recorded line.
void SplitAreaWithoutGuides(AreaGeneration& g, const Area& area);

// Draw the line that splits `parent` and give the two halves (x, y, w, h).
// They do nothing to an area too small to split that way.
void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second);
void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second);

// The generation steps after the split, in the order the driver runs them.
void PlaceAreaRooms(AreaGeneration& g);
// Expects the rooms carved as PlaceAreaRooms leaves them: it also writes the
// floor cell behind each door, with the floor code it already holds.
void DigCorridors(AreaGeneration& g);
// TrimLineStubs, LinesToCorridors and ShapeJunctions below in one step, with
// the same result, from the division lines the split recorded and the run
// ends DigCorridors recorded: it writes each line's cells once without
// reading them, then shapes only the run ends and the cells just beyond each
// line's ends. Guide codes are drawn nowhere else, and a corridor run between
// a door and its line never becomes a junction (the cells beside it are
// closed), so no other cell can change.
void ShapeDivisionLines(AreaGeneration& g);

// The last three steps over the whole grid, whatever drew its lines; the
// plain form of ShapeDivisionLines.
void TrimLineStubs(AreaGeneration& g);
void LinesToCorridors(AreaGeneration& g);
void ShapeJunctions(AreaGeneration& g);

// Empties the grid, the area list, the division lines and the floor cells.
void ResetAreaGeneration(AreaGeneration& g);

}  // namespace varnak
