/*
 * Checks the dungeon map's text byte by byte in CP932 and UTF-8. Single codes go through CodeRow
 * and are compared with a glyph plus padding, and a default grid fixes the whole layout. The
 * printing test builds on these by taking RenderDungeonMap's result as its expected output.
 */
#include "floor/map_render.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace varnak {
namespace {

// Puts the code in the top left cell of an otherwise default grid and returns the first row
// without its line feed.
std::string CodeRow(std::int32_t code, MapEncoding encoding) {
  TileGrid<24> grid;
  grid[0][0] = code;
  const std::string text = RenderDungeonMap(grid, encoding);
  return text.substr(0, text.find('\n'));
}

TEST(DungeonMap, GlyphBytesInBothEncodings) {
  struct Case {
    std::int32_t code;
    const char* cp932;
    const char* utf8;
  };
  const Case cases[] = {
      {TILE_EMPTY, "\x81\x40", "\u3000"},
      {TILE_GUIDE_V, "\x82\x75", "\uFF36"},
      {TILE_FLOOR, "\x81\x45", "\u30FB"},
      {TILE_WALL_N, "\x81\x5C", "\u2015"},
      {TILE_WALL_S, "\x81\x5C", "\u2015"},
      {TILE_WALL_E, "\x81\x62", "\uFF5C"},
      {TILE_WALL_W, "\x81\x62", "\uFF5C"},
      {TILE_CORNER_NW, "\x84\x43", "\u0413"},
      {TILE_DOOR_N, "\x81\x64", "\u2025"},
      {TILE_CORRIDOR_V, "\x87\x55", "\u2161"},
      {TILE_BEND_SW, "\x81\xCA", "\uFFE2"},
      {TILE_DOORWAY_W, "\x81\xA9", "\u2190"},
      {TILE_TEE_NO_N, "\x82\xAD", "\u304F"},
      {TILE_CROSS, "\x81\x7B", "\uFF0B"},
      {TILE_URN, "\x9A\xE2", "\u58FA"},
      {TILE_ENTRANCE, "\x93\xFC", "\u5165"},
      {53, "\x81\x7E", "\u00D7"},
  };
  for (const Case& c : cases) {
    std::string tail_cp932, tail_utf8;
    // The code takes the first of 24 cells, so 23 blank cells and the closing space follow its
    // glyph.
    for (int i = 0; i < 24; ++i) tail_cp932 += "\x81\x40", tail_utf8 += "\u3000";
    EXPECT_EQ(CodeRow(c.code, MapEncoding::kCp932), c.cp932 + tail_cp932) << c.code;
    EXPECT_EQ(CodeRow(c.code, MapEncoding::kUtf8), c.utf8 + tail_utf8) << c.code;
  }
}

TEST(DungeonMap, CodesWithoutGlyphPrintNothing) {
  std::string spaces;
  for (int i = 0; i < 24; ++i) spaces += "\x81\x40";  // 23 cells and the closing space
  // Such a cell is dropped, not padded: 24 spaces remain where a blank cell would give 25. 52 and
  // 54 are the neighbours of 53, which has a glyph.
  for (std::int32_t code : {26, 27, 28, 29, 30, 35, 39, 52, 54, 1000, -1, -2147483647 - 1}) {
    EXPECT_EQ(CodeRow(code, MapEncoding::kCp932), spaces) << code;
  }
}

TEST(DungeonMap, RowsAndLineEnds) {
  const std::string text = RenderDungeonMap(TileGrid<24>{}, MapEncoding::kCp932);
  std::string line;
  // 24 cells and the closing space: with the line feed, 51 bytes a row in CP932.
  for (int i = 0; i < 25; ++i) line += "\x81\x40";
  std::string expected;
  for (int r = 0; r < 24; ++r) expected += line + "\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace varnak

namespace varnak {
namespace {

TEST(DungeonMap, PrintWritesTheCp932RenderingToStandardOutput) {
  TileGrid<24> grid;
  testing::DrawCodes(grid, 3, 4, {{1, 2, 3}, {4, 5, 6}});
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(PrintDungeonMap(grid));
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), RenderDungeonMap(grid, MapEncoding::kCp932));
}

}  // namespace
}  // namespace varnak
