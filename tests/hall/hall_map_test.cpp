/*
 * Pins how RenderHallMap turns a grid into text: a glyph for each cell that has one, in code page
 * 932 or UTF-8, and a newline after each row. Single codes are read from the first row of an
 * otherwise empty grid, whole generated halls are checked by line length, and the text
 * PrintHallMap sends to stdout must equal the code page 932 rendering.
 */
#include "gen_hall/hall_map.h"

#include <string>

#include <gtest/gtest.h>

#include "gen_hall/hall_driver.h"
#include "hall_fixtures.h"
#include "test_support.h"

namespace varnak {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string FirstRow(std::int32_t code, MapEncoding encoding) {
  HallGrid grid;
  grid[0][0] = code;
  const std::string text = RenderHallMap(grid, encoding);
  return text.substr(0, text.find('\n'));
}

TEST(HallMap, GlyphOfEveryCodeInBothEncodings) {
  struct Case {
    std::int32_t code;
    const char* cp932;
    const char* utf8;
  };
  // Some codes share a glyph, such as 4 and 6, so the text can't be turned back into codes. Code
  // 30 is left out because it has no glyph.
  const Case cases[] = {
      {0, "\x81\x40", "\u3000"},  {1, "\x82\x75", "\uFF36"},  {2, "\x82\x67", "\uFF28"},  {3, "\x81\x45", "\u30FB"},
      {4, "\x81\x5C", "\u2015"},  {5, "\x81\x62", "\uFF5C"},  {6, "\x81\x5C", "\u2015"},  {7, "\x81\x62", "\uFF5C"},
      {8, "\x84\x43", "\u0413"},  {9, "\x81\xCA", "\uFFE2"},  {10, "\x81\x76", "\u300D"}, {11, "\x82\x6B", "\uFF2C"},
      {12, "\x81\x76", "\u300D"}, {13, "\x82\x6B", "\uFF2C"}, {14, "\x84\x43", "\u0413"}, {15, "\x81\xCA", "\uFFE2"},
      {16, "\x83\x7B", "\u30DC"}, {17, "\x8E\x71", "\u5B50"}, {18, "\x83\x82", "\u30E2"}, {19, "\x82\xA8", "\u304A"},
      {20, "\x83\x49", "\u30AA"}, {21, "\x95\xF3", "\u5B9D"}, {22, "\x93\x58", "\u5E97"}, {23, "\x8B\xE0", "\u91D1"},
      {24, "\x8D\xEC", "\u4F5C"}, {25, "\x8C\xA4", "\u7814"}, {26, "\x95\x74", "\u4ED8"}, {27, "\x98\x42", "\u932C"},
      {28, "\x96\xDF", "\u623B"}, {29, "\x97\xBF", "\u6599"}, {31, "\x8A\x76", "\u9769"}, {32, "\x83\x78", "\u30D9"},
      {33, "\x8A\x4B", "\u968E"},
  };
  for (const Case& k : cases) {
    // The fifteen blanks are the row's 14 other cells, all empty, and one more that ends the line.
    EXPECT_EQ(FirstRow(k.code, MapEncoding::kCp932), k.cp932 + Repeat("\x81\x40", 15)) << k.code;
    EXPECT_EQ(FirstRow(k.code, MapEncoding::kUtf8), k.utf8 + Repeat("\u3000", 15)) << k.code;
  }
}

TEST(HallMap, CodesWithoutGlyphPrintNothing) {
  // The cell adds no bytes at all, not even a blank, so the line shrinks from 16 glyphs to 15.
  for (std::int32_t code : {30, HALL_ENTRANCE, 35, 51, -1, 1000, -2147483647 - 1}) {
    EXPECT_EQ(FirstRow(code, MapEncoding::kCp932), Repeat("\x81\x40", 15)) << code;
    EXPECT_EQ(FirstRow(code, MapEncoding::kUtf8), Repeat("\u3000", 15)) << code;
  }
}

TEST(HallMap, EmptyGridPrintsFifteenLinesOfSixteenSpaces) {
  const std::string line = Repeat("\x81\x40", 16) + "\n";
  EXPECT_EQ(RenderHallMap(HallGrid{}, MapEncoding::kCp932), Repeat(line, 15));
}

TEST(HallMap, EntranceRowIsOneGlyphShorter) {
  for (std::int32_t floorType : {0, 1, 2, 9}) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
      HallGeneration g;
      GenerateHallFloor(g, testing::SpreadSeed(seed), floorType);
      const std::string text = RenderHallMap(g.grid, MapEncoding::kCp932);
      std::size_t start = 0;
      for (int r = 0; r < kHallSide; ++r) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        // A glyph takes two bytes here, so a full line has 16 * 2 = 32; the entrance prints
        // nothing, which leaves 30.
        EXPECT_EQ(end - start, r == g.hallSize - hall_rules::kEntranceBelow ? 30u : 32u)
            << "row " << r << ", seed " << seed;
        start = end + 1;
      }
      // Nothing may follow the last row's newline.
      EXPECT_EQ(start, text.size());
    }
  }
}

TEST(HallMap, PrintWritesTheCodePage932Rendering) {
  HallGeneration g;
  GenerateHallFloor(g, 3, 2);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(PrintHallMap(g.grid));
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), RenderHallMap(g.grid, MapEncoding::kCp932));
}

}  // namespace
}  // namespace varnak
