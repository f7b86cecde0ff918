#pragma once

#include <string>

#include "floor/map_render.h"
#include "hall_generation.h"

namespace varnak {

// Glyphs of the hall tile codes 0..33. Codes 12 to 15 print corner glyphs
// (not the dungeon's door glyphs); 30 and everything above 33, the entrance
// included, print nothing.
GlyphTable HallGlyphs();

std::string RenderHallMap(const HallGrid& grid, MapEncoding encoding);

// Writes the code page 932 rendering to standard output, unconverted;
// whether all of it was written.
bool PrintHallMap(const HallGrid& grid);

}  // namespace varnak
