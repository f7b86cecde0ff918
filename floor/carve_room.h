#pragma once

#include "dungeon_grid.h"

namespace varnak {

// Carves a walled room box (walls and corners included) of height x width
// cells with its top-left corner at (top, left), whatever the cells held.
void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width);

// Marks in `floor` the floor cells of that box: all but its outer ring.
void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width);

}  // namespace varnak
