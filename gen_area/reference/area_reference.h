// The area-division generator's steps as its rules describe them: one
// function per step, reading the rules in area_rules.h as they stand. They
// work on the same generation state as the fast steps the driver runs and
// leave the same grid, areas and draws.
#pragma once

#include <cstdint>

#include "gen_area/area_generation.h"

namespace varnak::reference {

// The split and the corridor runs have one form, the readable one, which
// production runs too (area_generation.h): a faster form bought less than a
// tenth of the generator's time.
using varnak::DigCorridors;
using varnak::SplitArea;
using varnak::SplitHorizontal;
using varnak::SplitVertical;

// For every area in list order: draws the room's width, height, column and
// row, then carves its box inside the uncarved margin and marks the box's
// floor cells in g.floor.
void PlaceAreaRooms(AreaGeneration& g);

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
