#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/fixed_list.h"
#include "floor/guide_lines.h"
#include "floor/random_source.h"
#include "floor/vector/draw_remainder.h"
#include "gen_area/area_rules.h"

namespace varnak {

// The largest divisor the area generator takes a draw's remainder by, from
// its rules: a room side or position over an area as wide as the map, a
// door position over the largest room, a line position over the map.
inline constexpr int kLargestDrawDivisor = std::max({area_rules::kMapSide - area_rules::kRoomSide.lo + 1,
                                                     area_rules::kRoomSide.hi - 2 * area_rules::kDoorInset,
                                                     area_rules::kMapSide - 2 * area_rules::kMinAreaSide});

// draw % divisor for the area's divisors, without a division.
constexpr int DrawRemainder(int draw, int divisor) {
  return vector::DrawRemainders<kLargestDrawDivisor>::Of(draw, divisor);
}

// One rectangle of the map and the room drawn inside it. Fields in their
// record order. The area covers columns x..x+w-1 and rows y..y+h-1; the room
// rectangle includes a margin of area_rules::kRoomMargin cells that is never
// carved.
struct Area {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t roomX = 0;
  std::int32_t roomY = 0;
  std::int32_t roomW = 0;  // area_rules::kRoomSide
  std::int32_t roomH = 0;

  friend bool operator==(const Area&, const Area&) = default;
};

// Leaves of one division are at least kMinAreaSide on a side and do not
// overlap, so no more than this many fit the map.
inline constexpr std::size_t kMostAreas = (area_rules::kMapSide * area_rules::kMapSide) /
                                          (area_rules::kMinAreaSide * area_rules::kMinAreaSide);

// Everything one area-division generation works on.
struct AreaGeneration {
  DungeonGrid grid;
  RandomSource random;
  FixedList<Area, kMostAreas> areas;          // leaves of the division, in the order appended
  FixedList<GridLine, kMostAreas - 1> lines;  // the division lines, as drawn
  DungeonRows floor{};                        // the floor cells of the carved rooms
  // Line cells where DigCorridors ended a run, recorded as it digs: bit r of
  // word c for cell (r, c) on a vertical line (west and east runs), bit c of
  // word r on a horizontal one (north and south runs).
  std::array<std::uint32_t, kDungeonSide> verticalRunEnds{};
  std::array<std::uint32_t, kDungeonSide> horizontalRunEnds{};
  // The same run ends as cell indices r * kDungeonSide + c, one per run (a
  // cell where two runs meet is in twice), at most four runs per area.
  std::array<std::uint16_t, 4 * kMostAreas> runEndCells{};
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

// The fast steps the driver runs, in its order, each standing for one or
// more of the steps as the rules read them (reference/area_reference.h):
//
//   fast::SplitArea          reference::SplitArea (SplitVertical, SplitHorizontal)
//   fast::PlaceAreaRooms     reference::PlaceAreaRooms
//   fast::DigCorridors       reference::DigCorridors
//   fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions
//                            reference::TrimLineStubs, reference::LinesToCorridors,
//                            reference::ShapeJunctions
//   fast::FurnishDungeon     reference::FurnishDungeon (floor/furnish_dungeon.h)
//
// Each fast step leans on the rules holding values it was written for; its
// k...Fits says whether they do. Where one does not, the driver runs the
// reference steps in its place, so that every value the rules allow makes
// the same floor. They live in a namespace of their own, so that a call of
// a reference step can never find a fast one by its arguments.
namespace fast {

// Stands for reference::SplitArea, without its guide codes: the line step
// writes every line cell without reading it, and no step before it reads
// them. Appends the leaves to g.areas and the lines to g.lines as the
// reference does, depth first, and leaves the grid as it was.
void SplitArea(AreaGeneration& g, const Area& area);

// Stands for reference::PlaceAreaRooms. Also marks the carved floor cells in
// g.floor for the furnishing. It writes a box row as its first four cells
// and its last four, and a box as its first three rows and its last three:
// it fits room sides (area_rules::kRoomSide) whose carved boxes are four to
// six cells on a side.
inline constexpr bool kPlaceAreaRoomsFits = area_rules::kSmallestBox >= 4 && area_rules::kLargestBox <= 6;
void PlaceAreaRooms(AreaGeneration& g);

// Stands for reference::DigCorridors. Expects the rooms carved as
// PlaceAreaRooms leaves them: it also writes the cell behind each door as
// floor, which it is as a door keeps off the box's corners (the rules
// refuse any other door inset) while the margin is one cell. Records every
// run end.
inline constexpr bool kDigCorridorsFits = area_rules::kRoomMargin == 1;
void DigCorridors(AreaGeneration& g);

// Stands for reference::TrimLineStubs, reference::LinesToCorridors,
// reference::ShapeJunctions, from the division lines SplitArea recorded and
// the run ends DigCorridors recorded: it writes each line's cells once
// without reading them, then shapes only the run ends and the cells just
// beyond each line's ends. A corridor run between a
// door and its line never becomes a junction (the cells beside it are
// closed), so no other cell can change. It writes a vertical line in blocks
// of four cells, so it fits areas at least four cells on a side.
inline constexpr bool kLineStepFits = area_rules::kMinAreaSide >= 4;
void TrimLineStubsAndLinesToCorridorsAndShapeJunctions(AreaGeneration& g);

}  // namespace fast

// Empties the grid, the area list, the division lines and the floor cells.
void ResetAreaGeneration(AreaGeneration& g);

}  // namespace varnak
