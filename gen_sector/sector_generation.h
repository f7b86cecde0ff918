#pragma once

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
  std::int32_t sector = 0;      // 1..9, row by row from the top left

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

// The fast steps. The driver runs PlaceRooms, ConnectRooms and
// DrawTrimAndShapeGuideLines on a cleared grid, then furnishes the floor.

// Stands for reference::PlaceRooms. Writes each room's whole sector box (the
// cells around the room empty), so the boxes must hold nothing else; also
// marks the rooms' floor cells in g.floor.
void PlaceRooms(SectorGeneration& g);

// Stands for reference::ConnectRooms. Also records in g.verticalEnds and
// g.horizontalEnds where the corridors end on the guide lines; it needs no
// guide line on the grid.
void ConnectRooms(SectorGeneration& g);

// Stands for reference::DrawGuideLines, reference::TrimGuideLines,
// reference::ShapeBends. Run after ConnectRooms on a grid cleared before the
// rooms: it reads no cell and writes only the line cells where corridor ends
// can lie, from the ends ConnectRooms recorded. Rooms and corridors never
// reach a line but at a corridor's last cell, so the ends say all there is
// to know about the lines; the trimming and the bends work on the lines
// alone, since a corridor between a door and its line never bends.
void DrawTrimAndShapeGuideLines(SectorGeneration& g);

// Empties the grid and the room list.
void ResetGeneration(SectorGeneration& g);

}  // namespace varnak
