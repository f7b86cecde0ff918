// The area-division generator's steps as its rules describe them: one
// function per step, reading the rules in area_rules.h as they stand. They
// work on the same generation state as the fast steps the driver runs and
// leave the same grid, areas and draws. The corridor runs also record the
// run ends the fast line step works from, so that any reference step can
// stand in the fast driver in place of the fast step it stands for.
#pragma once

#include <cstdint>

#include "gen_area/area_generation.h"

namespace varnak::reference {

// The split has one form, the readable one, which production runs too
// (area_generation.h): a faster form bought less than a tenth of the
// generator's time.
using varnak::SplitArea;
using varnak::SplitHorizontal;
using varnak::SplitVertical;

// For every area in list order: draws the room's width, height, column and
// row, then carves its box inside the uncarved margin and marks the box's
// floor cells in g.floor.
void PlaceAreaRooms(AreaGeneration& g);

// For every area in list order and each side not on the map edge (west,
// east, north, south): draws a door position and digs a straight run of
// door, doorway and corridor to the division line beyond the side, and
// records where the run ends on the line.
void DigCorridors(AreaGeneration& g);

// Cuts back every division line that runs to a map edge up to its first
// run end, leaving a stub there: first the columns, then the rows.
void TrimLineStubs(AreaGeneration& g);

// Turns the guide codes left into corridors running the same way.
void LinesToCorridors(AreaGeneration& g);

// Gives each straight corridor cell its junction code by its open neighbours,
// one pass in row-major order.
void ShapeJunctions(AreaGeneration& g);

// The whole generation, step by step: seeds, clears, splits the whole map,
// places rooms, digs corridors, shapes the lines and furnishes.
void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed);

}  // namespace varnak::reference
