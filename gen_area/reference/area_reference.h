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

// Draws R(): a vertical line when R() % area_rules::kSplitDirectionModulus
// is 0, a horizontal one otherwise.
// An area too small for the drawn direction is appended to g.areas as a
// leaf; any other is split that way and both halves are split in turn, the
// left or upper one first. The lines are drawn as guide codes and also
// recorded in g.lines.
void SplitArea(AreaGeneration& g, const Area& area);

// Draw a line that splits `parent` into two halves at least
// area_rules::kMinAreaSide wide (tall), record it, and give the halves
// (x, y, w, h). They do nothing to an area too small to split that way.
void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second);
void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second);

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
