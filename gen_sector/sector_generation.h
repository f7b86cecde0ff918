#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/fixed_list.h"
#include "floor/random_source.h"
#include "sector_rules.h"

namespace varnak {

// One room of the sector grid. Fields in their record order.
struct Room {
  std::int32_t sectorLeft = 0;  // sector_rules::kSectorSpan x sector column
  std::int32_t sectorTop = 0;   // sector_rules::kSectorSpan x sector row
  std::int32_t left = 0;        // column of the left wall
  std::int32_t top = 0;         // row of the top wall
  std::int32_t width = 0;       // sector_rules::kRoomSide, walls included
  std::int32_t height = 0;      // sector_rules::kRoomSide, walls included
  std::int32_t sector = 0;      // 1..sector_rules::kSectors, row by row from the top left

  friend bool operator==(const Room&, const Room&) = default;
};

// The cells of one guide line where door corridors end, a bit per cell
// along the line (a row of a vertical line, a column of a horizontal one):
// corridors arriving from the west or north side, and from the east or south.
struct GuideLineEnds {
  std::uint32_t fromBefore = 0;
  std::uint32_t fromAfter = 0;

  friend bool operator==(const GuideLineEnds&, const GuideLineEnds&) = default;
};

// Everything one sector-grid generation works on.
struct SectorGeneration {
  DungeonGrid grid;
  RandomSource random;
  FixedList<Room, sector_rules::kSectors> rooms;  // at most one per sector, in sector order
  DungeonRows floor{};                            // the floor cells of the carved rooms
  // Recorded by ConnectRooms, per line of sector_rules::kGuideLines.
  std::array<GuideLineEnds, sector_rules::kGuideLines.size()> verticalEnds{};
  std::array<GuideLineEnds, sector_rules::kGuideLines.size()> horizontalEnds{};
  bool furnishWidened = false;  // the last furnishing fell back to furnished cells
};

// The fast steps the driver runs, each standing for one or more of the
// steps as the rules read them (reference/sector_reference.h):
//
//   fast::PlaceRooms                  reference::PlaceRooms
//   fast::ConnectRooms                reference::ConnectRooms
//   fast::DrawTrimAndShapeGuideLines  reference::DrawGuideLines, reference::TrimGuideLines,
//                                     reference::ShapeBends
//   fast::FurnishDungeon              reference::FurnishDungeon (floor/furnish_dungeon.h)
//
// Each fast step leans on the rules holding values it was written for; its
// k...Fits says whether they do. Where one does not, the driver runs the
// reference steps in its place, so that every value the rules allow makes
// the same floor. They live in a namespace of their own, so that a call of
// a reference step can never find a fast one by its arguments.
namespace fast {

// Stands for reference::PlaceRooms. Writes each room's whole sector box (the
// cells around the room empty), so the boxes must hold nothing else; also
// marks the rooms' floor cells in g.floor. It stops adding rooms only in
// the last sector, so it fits a most-rooms rule that leaves at most that
// one sector without a room.
inline constexpr bool kPlaceRoomsFits = sector_rules::kMostRooms >= sector_rules::kSectors - 1;
void PlaceRooms(SectorGeneration& g);

// Cells from a door to its line cell, the door's own cell not counted: a
// wall lies farthest from its line when the room has the shortest side and
// sits at the far end of its box, nearest when it reaches the box's edge.
inline constexpr int kLongestRun = std::max(
    sector_rules::kGuideLineOffset - (sector_rules::kRoomSide.lo - 1),
    sector_rules::kSectorSpan - sector_rules::kGuideLineOffset + sector_rules::kRoomBox - sector_rules::kRoomSide.lo);
inline constexpr int kShortestRun = std::min(sector_rules::kGuideLineOffset - (sector_rules::kRoomBox - 1),
                                             sector_rules::kSectorSpan - sector_rules::kGuideLineOffset);

// Stands for reference::ConnectRooms. Also records in g.verticalEnds and
// g.horizontalEnds where the corridors end on the guide lines; it needs no
// guide line on the grid. Every door writes the same number of corridor
// cells back from its line cell, all of the longest corridor, and lets its
// doorway and door take back the cells a shorter one does not reach: it
// fits room sides whose longest corridor is at most one cell longer than
// the shortest run.
inline constexpr bool kConnectRoomsFits = kLongestRun - 1 <= kShortestRun + 1;
void ConnectRooms(SectorGeneration& g);

// Stands for reference::DrawGuideLines, reference::TrimGuideLines,
// reference::ShapeBends. Run after ConnectRooms on a grid cleared before the
// rooms: it reads no cell and writes only the line cells where corridor ends
// can lie, from the ends ConnectRooms recorded. Rooms and corridors never
// reach a line but at a corridor's last cell, so the ends say all there is
// to know about the lines; the trimming and the bends work on the lines
// alone, since a corridor between a door and its line never bends. It
// writes one window of a line per trimming segment, the inner rows (or
// columns) of the rooms of one sector row: it fits while each window lies
// in its segment (which the rules require) and fits a word.
inline constexpr bool kGuideLineStepFits = sector_rules::kRoomBox - 2 < 31 &&
                                           sector_rules::EachSegmentHoldsOneSectorsDoorRows();
void DrawTrimAndShapeGuideLines(SectorGeneration& g);

}  // namespace fast

// Empties the grid and the room list.
void ResetGeneration(SectorGeneration& g);

}  // namespace varnak
