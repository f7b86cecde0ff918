/*
 * Turns a hall grid into text by looking up each cell's tile code in a fixed glyph table, which
 * holds every glyph in both encodings. The rendering covers the full grid whatever the hall's
 * size, so the cells around a smaller hall go through the table too. Printing builds the whole
 * text first and hands it to standard output in one write.
 */
#include "hall_map.h"

#include <array>
#include <cstdio>

namespace varnak {

namespace {

// Fills the slot of code 30, so that the codes after it keep their own index.
constexpr Glyph kNone{};

// Indexed by code; 4/6 and 5/7 share their glyphs, and 12..15 repeat the
// corners 10, 11, 8 and 9.
constexpr std::array<Glyph, 34> kHallGlyphs = {{
    /*  0 */ {"\x81\x40", "\u3000"},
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
    /* 12 */ {"\x81\x76", "\u300D"},
    /* 13 */ {"\x82\x6B", "\uFF2C"},
    /* 14 */ {"\x84\x43", "\u0413"},
    /* 15 */ {"\x81\xCA", "\uFFE2"},
    /* 16 */ {"\x83\x7B", "\u30DC"},
    /* 17 */ {"\x8E\x71", "\u5B50"},
    /* 18 */ {"\x83\x82", "\u30E2"},
    /* 19 */ {"\x82\xA8", "\u304A"},
    /* 20 */ {"\x83\x49", "\u30AA"},
    /* 21 */ {"\x95\xF3", "\u5B9D"},
    /* 22 */ {"\x93\x58", "\u5E97"},
    /* 23 */ {"\x8B\xE0", "\u91D1"},
    /* 24 */ {"\x8D\xEC", "\u4F5C"},
    /* 25 */ {"\x8C\xA4", "\u7814"},
    /* 26 */ {"\x95\x74", "\u4ED8"},
    /* 27 */ {"\x98\x42", "\u932C"},
    /* 28 */ {"\x96\xDF", "\u623B"},
    /* 29 */ {"\x97\xBF", "\u6599"},
    /* 30 */ kNone,
    /* 31 */ {"\x8A\x76", "\u9769"},
    /* 32 */ {"\x83\x78", "\u30D9"},
    /* 33 */ {"\x8A\x4B", "\u968E"},
}};

}  // namespace

GlyphTable HallGlyphs() { return kHallGlyphs; }

std::string RenderHallMap(const HallGrid& grid, MapEncoding encoding) {
  return RenderMap(grid.Cells(), kHallSide, HallGlyphs(), encoding);
}

bool PrintHallMap(const HallGrid& grid) {
  const std::string text = RenderHallMap(grid, MapEncoding::kCp932);
  // Items of one byte make the result a byte count, so a short write compares unequal. Output may
  // still sit in stdout's buffer, so a failure at a later flush does not show here.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

}  // namespace varnak
