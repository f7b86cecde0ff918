#pragma once

#include <array>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/fixed_list.h"
#include "floor/random_source.h"

namespace varnak {

// One room of the sector grid. Fields in their record order.
struct Room {
  std::int32_t sectorLeft = 0;  // 9 x sector column
  std::int32_t sectorTop = 0;   // 9 x sector row
  std::int32_t left = 0;        // column of the left wall
  std::int32_t top = 0;         // row of the top wall
  std::int32_t width = 0;       // 4..6, walls included
  std::int32_t height = 0;      // 4..6, walls included
  std::int32_t sector = 0;      // 1..9, row by row from the top left

  friend bool operator==(const Room&, const Room&) = default;
};

// The cells of one guide line where door corridors end, a bit per cell
// along the line (a row of a vertical line, a column of a horizontal one):
// corridors arriving from the west or north side, and from the east or south.
struct GuideLineEnds {
  std::uint32_t fromBefore = 0;
  std::uint32_t fromAfter = 0;

  std::uint32_t All() const { return fromBefore | fromAfter; }

  friend bool operator==(const GuideLineEnds&, const GuideLineEnds&) = default;
};

// Everything one sector-grid generation works on.
struct SectorGeneration {
  DungeonGrid grid;
  RandomSource random;
  FixedList<Room, 9> rooms;  // at most one per sector, in sector order
  DungeonRows floor{};       // the floor cells of the carved rooms
  // Recorded by ConnectRooms, per line of kGuideLines.
  std::array<GuideLineEnds, 2> verticalEnds{};
  std::array<GuideLineEnds, 2> horizontalEnds{};
  bool furnishWidened = false;  // the last furnishing fell back to furnished cells
};

// Guide lines lie at these rows and columns; sectors are 9 cells apart.
inline constexpr int kSectorSpan = 9;
inline constexpr int kGuideLines[2] = {7, 16};

// The generation steps, in the order the driver runs them. The trimming and
// the bends work on the guide lines only: guide codes are drawn nowhere else,
// and a corridor between a door and its line never bends (the cells beside
// it are closed).
void DrawGuideLines(SectorGeneration& g);
void PlaceRooms(SectorGeneration& g);
void ConnectRooms(SectorGeneration& g);
void TrimGuideLines(SectorGeneration& g);
void ShapeBends(SectorGeneration& g);

// DrawGuideLines, TrimGuideLines and ShapeBends in one step, with the same
// result on a grid cleared before the rooms, from the corridor ends
// ConnectRooms recorded: it reads no cell and writes only the line cells
// where corridor ends can lie, the rest of the lines staying empty.
// Rooms and corridors never reach a line but at a corridor's last cell, so
// the ends say all there is to know about the lines.
void ShapeGuideLines(SectorGeneration& g);

// Empties the grid and the room list.
void ResetGeneration(SectorGeneration& g);

}  // namespace varnak
