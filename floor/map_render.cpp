/*
 * Turns a square grid of tile codes into text, one glyph per cell, in UTF-8 or code page 932.
 * RenderMap does the work for whatever side and glyph table it is given; the dungeon functions
 * hand it the grid's cells and the table below. Printing builds the whole text first, then writes
 * it in one call.
 */
#include "map_render.h"

#include <array>
#include <cstdio>

namespace varnak {

namespace {

constexpr Glyph kNone{};
constexpr Glyph kFullWidthSpace{"\x81\x40", "\u3000"};

// Indexed by code; codes 4/6, 5/7, 9/19 and 11/21 share their glyphs.
constexpr std::array<Glyph, 54> kDungeonGlyphs = {{
    /*  0 */ kFullWidthSpace,
    /*  1 */ {"\x82\x75", "\uFF36"},
    /*  2 */ {"\x82\x67", "\uFF28"},
    /*  3 */ {"\x81\x45", "\u30FB"},
    /*  4 */ {"\x81\x5C", "\u2015"},
    /*  5 */ {"\x81\x62", "\uFF5C"},
    /*  6 */ {"\x81\x5C", "\u2015"},
    /*  7 */ {"\x81\x62", "\uFF5C"},
    /*  8 */ {"\x84\x43", "\u0413"},
    /*  9 */ {"\x81\xCA", "\uFFE2"},
    /* 10 */ {"\x81\x76", "\u300D"},
    /* 11 */ {"\x82\x6B", "\uFF2C"},
    /* 12 */ {"\x81\x64", "\u2025"},
    /* 13 */ {"\x81\x46", "\uFF1A"},
    /* 14 */ {"\x81\x64", "\u2025"},
    /* 15 */ {"\x81\x46", "\uFF1A"},
    /* 16 */ {"\x87\x55", "\u2161"},
    /* 17 */ {"\x81\x81", "\uFF1D"},
    /* 18 */ {"\x81\x77", "\u300E"},
    /* 19 */ {"\x81\xCA", "\uFFE2"},
    /* 20 */ {"\x81\x78", "\u300F"},
    /* 21 */ {"\x82\x6B", "\uFF2C"},
    /* 22 */ {"\x81\xAA", "\u2191"},
    /* 23 */ {"\x81\xA8", "\u2192"},
    /* 24 */ {"\x81\xAB", "\u2193"},
    /* 25 */ {"\x81\xA9", "\u2190"},
    /* 26..39: stubs and unused codes */
    // clang-format off
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    // clang-format on
    /* 40 */ {"\x82\xAD", "\u304F"},
    /* 41 */ {"\x82\xAF", "\u3051"},
    /* 42 */ {"\x82\xB1", "\u3053"},
    /* 43 */ {"\x82\xB3", "\u3055"},
    /* 44 */ {"\x81\x7B", "\uFF0B"},
    /* 45 */ {"\x83\x82", "\u30E2"},
    /* 46 */ {"\x95\xF3", "\u5B9D"},
    /* 47 */ {"\x83\x8C", "\u30EC"},
    /* 48 */ {"\x9A\xE2", "\u58FA"},
    /* 49 */ {"\x92\x4D", "\u6A3D"},
    /* 50 */ {"\x8A\x4B", "\u968E"},
    /* 51 */ {"\x93\xFC", "\u5165"},
    /* 52 */ kNone,
    /* 53 */ {"\x81\x7E", "\u00D7"},
}};

// Null for a code without a glyph, so the result must be tested before it is appended.
const char* Bytes(const Glyph& glyph, MapEncoding encoding) {
  return encoding == MapEncoding::kCp932 ? glyph.cp932 : glyph.utf8;
}

}  // namespace

std::string RenderMap(std::span<const std::int32_t> cells, int side, GlyphTable glyphs, MapEncoding encoding) {
  std::string out;
  // Three bytes is the longest UTF-8 form in the dungeon table; the string still grows if a
  // rendering needs more.
  out.reserve(static_cast<std::size_t>(side) * (static_cast<std::size_t>(side) + 1) * 3 + 1);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      // `cells` must hold at least side * side codes, row after row: with side 10, row 2, column 3
      // is cell 23.
      const std::int32_t code = cells[static_cast<std::size_t>(r * side + c)];
      // The sign is tested before the cast, which would turn -1 into a huge index. A skipped cell
      // adds no padding, so the rest of its row moves left.
      if (code < 0 || static_cast<std::size_t>(code) >= glyphs.size()) continue;
      if (const char* bytes = Bytes(glyphs[static_cast<std::size_t>(code)], encoding)) out += bytes;
    }
    out += Bytes(kFullWidthSpace, encoding);
    out += '\n';
  }
  return out;
}

GlyphTable DungeonGlyphs() { return kDungeonGlyphs; }

std::string RenderDungeonMap(const DungeonGrid& grid, MapEncoding encoding) {
  return RenderMap(grid.Cells(), DungeonGrid::kSide, DungeonGlyphs(), encoding);
}

bool PrintDungeonMap(const DungeonGrid& grid) {
  const std::string text = RenderDungeonMap(grid, MapEncoding::kCp932);
  // True means stdout accepted every byte, which may still sit in its buffer.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

}  // namespace varnak
