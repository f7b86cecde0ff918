#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dungeon_grid.h"

namespace varnak {

// One full-width glyph: its two code page 932 bytes and the same character
// in UTF-8. A code without a glyph prints nothing.
struct Glyph {
  const char* cp932 = nullptr;
  const char* utf8 = nullptr;
};

using GlyphTable = std::span<const Glyph>;

enum class MapEncoding { kUtf8, kCp932 };

// One line per grid row, top row first: the glyph of every cell that has one,
// then a full-width space and "\n".
std::string RenderMap(std::span<const std::int32_t> cells, int side, GlyphTable glyphs, MapEncoding encoding);

// Glyphs of the dungeon tile codes 0..53.
GlyphTable DungeonGlyphs();

std::string RenderDungeonMap(const DungeonGrid& grid, MapEncoding encoding);

// Writes the code page 932 rendering to standard output, unconverted;
// whether all of it was written.
bool PrintDungeonMap(const DungeonGrid& grid);

}  // namespace varnak
