// Carving a room box cell by cell, as the rules describe it: the readable
// form that tests and reference steps build their rooms with. The generators
// carve with their own fast forms of the same table (room_box.h).
#pragma once

#include "floor/dungeon_grid.h"

namespace varnak {

// Carves a walled room box (walls and corners included) of height x width
// cells with its top-left corner at (top, left), whatever the cells held.
void CarveRoom(DungeonGrid& grid, int top, int left, int height, int width);

// Marks in `floor` the floor cells of that box: all but its outer ring.
void AddRoomFloor(DungeonRows& floor, int top, int left, int height, int width);

}  // namespace varnak
