#pragma once

// How a floor is drawn, as a description (scene.h): each tile code's shape,
// a whole floor with its grid lines, frame and rulers. floorgen's pictures
// and the page both draw from these, so a tile's shape is written once.

#include <cstdint>
#include <span>

#include "render/scene.h"
#include "render/tile_palette.h"

namespace varnak::render {

// Room for the row and column numbers beside a floor.
inline constexpr int kRulerRoom = 22;

// The cell of `code` with its top-left corner at (x, y), c pixels a side.
void AppendCell(Scene& scene, TileTable table, std::int32_t code, int x, int y, int c);

// A floor of side x side cells (row-major) with cell (0, 0) at (x, y): the
// cells, faint lines on the cells' edges and a frame one pixel outside; with
// rulers, row numbers on the left and column numbers on top, in the room of
// kRulerRoom pixels there.
void AppendFloor(Scene& scene, TileTable table, std::span<const std::int32_t> cells, int side, int x, int y, int c,
                 bool rulers);

// A floor on its own: its frame inside the scene's edges, and the rulers'
// room when asked for. Cell (0, 0) is at FloorOrigin(rulers) on both axes.
Scene FloorScene(TileTable table, std::span<const std::int32_t> cells, int side, int c, bool rulers);
constexpr int FloorOrigin(bool rulers) { return (rulers ? kRulerRoom : 0) + 1; }

// A code's swatch as a legend shows it: the cell, c pixels a side, at the origin.
Scene SwatchScene(TileTable table, std::int32_t code, int c);

}  // namespace varnak::render
