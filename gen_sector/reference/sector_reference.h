// The sector-grid generator step by step as its rules describe it, reading
// the same rule data as the fast steps: the form to read, to change a rule
// in first, and to test the fast steps against. Tests, benchmarks and the
// survey's checks link it; the driver runs a step of it only where the
// rules leave the fast step behind (sector_generation.h).
#pragma once

#include <cstdint>

#include "gen_sector/sector_generation.h"

namespace varnak::reference {

// Draws the vertical guide lines, then the horizontal ones over them.
void DrawGuideLines(SectorGeneration& g);

// Draws attempts of rooms until one passes the validity rules, keeps it in
// g.rooms and carves its rooms into the grid.
void PlaceRooms(SectorGeneration& g);

// Gives every room a door towards each room in a neighbouring sector, with
// a doorway outside it and a corridor on to the guide line between them.
void ConnectRooms(SectorGeneration& g);

// Erases the guide-line cells outside the corridor ends of each segment and
// turns the rest into corridor cells.
void TrimGuideLines(SectorGeneration& g);

// Gives every corridor cell whose open sides meet at a right angle its bend code.
void ShapeBends(SectorGeneration& g);

// Seeds the random source, clears the grid and runs the steps above in
// order, then the furnishing: the finished floor stands in g.grid.
void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed);

// The cells of the grid that hold floor, for the furnishing.
DungeonRows FloorCells(const DungeonGrid& grid);

// Carves one room's walls, corners and floor into the grid.
void CarveSectorRoom(DungeonGrid& grid, const Room& room);

}  // namespace varnak::reference
