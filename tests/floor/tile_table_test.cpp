/*
 * Checks the table of tile codes from several sides. The first test holds hand-written lists of
 * constants against the rows, in both directions. The next two fix the code ranges computed from
 * the rows, first by which plug-in writes a code, then by whether it can be walked on, with small
 * made-up tables for the joining rule. The last one checks that the side fields of each row agree
 * with one another. Range results are arrays of fixed size, and slots left over hold {1, 0}, a
 * range whose low end lies above its high end.
 */
#include "floor/tile_table.h"

#include <ostream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "floor/hall_codes.h"

namespace varnak {

// googletest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace, so it has to stand out here. A failed comparison then prints 3..25 instead of the raw
// bytes of the struct.
void PrintTo(CodeRange r, std::ostream* out) { *out << r.lo << ".." << r.hi; }

namespace {

// Every named constant of both code headers against the table's row.
TEST(TileTable, NamesAreTheConstantsOfTheirCodes) {
  struct Named {
    std::int32_t code;
    std::string_view name;
  };
  // Both lists must be complete, not samples: their sizes are compared with the number of named
  // rows below. A new named code needs its entry here as well.
  const std::vector<Named> dungeon = {
      {TILE_EMPTY, "TILE_EMPTY"},         {TILE_GUIDE_V, "TILE_GUIDE_V"},       {TILE_GUIDE_H, "TILE_GUIDE_H"},
      {TILE_FLOOR, "TILE_FLOOR"},         {TILE_WALL_N, "TILE_WALL_N"},         {TILE_WALL_E, "TILE_WALL_E"},
      {TILE_WALL_S, "TILE_WALL_S"},       {TILE_WALL_W, "TILE_WALL_W"},         {TILE_CORNER_NW, "TILE_CORNER_NW"},
      {TILE_CORNER_NE, "TILE_CORNER_NE"}, {TILE_CORNER_SE, "TILE_CORNER_SE"},   {TILE_CORNER_SW, "TILE_CORNER_SW"},
      {TILE_DOOR_N, "TILE_DOOR_N"},       {TILE_DOOR_E, "TILE_DOOR_E"},         {TILE_DOOR_S, "TILE_DOOR_S"},
      {TILE_DOOR_W, "TILE_DOOR_W"},       {TILE_CORRIDOR_V, "TILE_CORRIDOR_V"}, {TILE_CORRIDOR_H, "TILE_CORRIDOR_H"},
      {TILE_BEND_SE, "TILE_BEND_SE"},     {TILE_BEND_SW, "TILE_BEND_SW"},       {TILE_BEND_NW, "TILE_BEND_NW"},
      {TILE_BEND_NE, "TILE_BEND_NE"},     {TILE_DOORWAY_N, "TILE_DOORWAY_N"},   {TILE_DOORWAY_E, "TILE_DOORWAY_E"},
      {TILE_DOORWAY_S, "TILE_DOORWAY_S"}, {TILE_DOORWAY_W, "TILE_DOORWAY_W"},   {TILE_STUB_N, "TILE_STUB_N"},
      {TILE_STUB_E, "TILE_STUB_E"},       {TILE_STUB_S, "TILE_STUB_S"},         {TILE_STUB_W, "TILE_STUB_W"},
      {TILE_TEE_NO_N, "TILE_TEE_NO_N"},   {TILE_TEE_NO_E, "TILE_TEE_NO_E"},     {TILE_TEE_NO_S, "TILE_TEE_NO_S"},
      {TILE_TEE_NO_W, "TILE_TEE_NO_W"},   {TILE_CROSS, "TILE_CROSS"},           {TILE_MONSTER, "TILE_MONSTER"},
      {TILE_TREASURE, "TILE_TREASURE"},   {TILE_OBJECT_RE, "TILE_OBJECT_RE"},   {TILE_URN, "TILE_URN"},
      {TILE_BARREL, "TILE_BARREL"},       {TILE_STAIRS, "TILE_STAIRS"},         {TILE_ENTRANCE, "TILE_ENTRANCE"},
  };
  const std::vector<Named> hall = {
      {TILE_EMPTY, "TILE_EMPTY"},
      {TILE_FLOOR, "TILE_FLOOR"},
      {TILE_WALL_N, "TILE_WALL_N"},
      {HALL_WALL_W, "HALL_WALL_W"},
      {TILE_WALL_S, "TILE_WALL_S"},
      {HALL_WALL_E, "HALL_WALL_E"},
      {TILE_CORNER_NW, "TILE_CORNER_NW"},
      {TILE_CORNER_NE, "TILE_CORNER_NE"},
      {TILE_CORNER_SE, "TILE_CORNER_SE"},
      {TILE_CORNER_SW, "TILE_CORNER_SW"},
      {HALL_OBJECT_BO, "HALL_OBJECT_BO"},
      {HALL_OBJECT_KO, "HALL_OBJECT_KO"},
      {HALL_MONSTER, "HALL_MONSTER"},
      {HALL_OBJECT_HIRA_O, "HALL_OBJECT_HIRA_O"},
      {HALL_OBJECT_KATA_O, "HALL_OBJECT_KATA_O"},
      {HALL_TREASURE, "HALL_TREASURE"},
      {HALL_STATION_SHOP, "HALL_STATION_SHOP"},
      {HALL_STATION_METAL, "HALL_STATION_METAL"},
      {HALL_STATION_WORK, "HALL_STATION_WORK"},
      {HALL_STATION_SHARPEN, "HALL_STATION_SHARPEN"},
      {HALL_STATION_AFFIX, "HALL_STATION_AFFIX"},
      {HALL_STATION_REFINE, "HALL_STATION_REFINE"},
      {HALL_STATION_RETURN, "HALL_STATION_RETURN"},
      {HALL_STATION_COOKING, "HALL_STATION_COOKING"},
      {HALL_STATION_LEATHER, "HALL_STATION_LEATHER"},
      {HALL_STATION_BE, "HALL_STATION_BE"},
      {HALL_STAIRS, "HALL_STAIRS"},
      {HALL_ENTRANCE, "HALL_ENTRANCE"},
  };
  for (const auto& [table, named] : {std::pair{CodeTable::kDungeon, dungeon}, std::pair{CodeTable::kHall, hall}}) {
    // The lookups below catch a constant whose row is missing or named differently. Only this
    // count catches the opposite case, a row whose name is in no list.
    std::size_t namedRows = 0;
    for (const TileCode& row : TileCodes(table)) namedRows += row.name.empty() ? 0u : 1u;
    EXPECT_EQ(namedRows, named.size()) << "a row is named that no constant names";
    for (const auto& [code, name] : named) {
      const auto row = FindTileCode(table, code);
      // ASSERT rather than EXPECT, because the lines after it dereference the result.
      ASSERT_TRUE(row) << name;
      EXPECT_EQ(row->name, name);
      EXPECT_FALSE(row->words.empty()) << name;
    }
  }
  // Codes without a row, on either side of the table, give an empty result.
  EXPECT_FALSE(FindTileCode(CodeTable::kDungeon, -1));
  EXPECT_FALSE(FindTileCode(CodeTable::kDungeon, 54));
  EXPECT_FALSE(FindTileCode(CodeTable::kHall, 35));
}

// The codes that each plug-in can leave in a finished floor file.
TEST(TileTable, EachPlugInLeavesItsOwnCodes) {
  // The sector's codes form three ranges, so the fourth slot is the empty {1, 0}.
  EXPECT_EQ((LeftRanges<4>(CodeTable::kDungeon, kBySector)),
            (std::array<CodeRange, 4>{{{0, 0}, {3, 25}, {45, 51}, {1, 0}}}));
  // The two dungeons share one table but not one set of codes: 18..21 are left by the sector only,
  // 26..29 by the area only, and 22..25 by both.
  EXPECT_EQ((LeftRanges<4>(CodeTable::kDungeon, kByArea)),
            (std::array<CodeRange, 4>{{{0, 0}, {3, 17}, {22, 29}, {40, 51}}}));
  EXPECT_EQ((LeftRanges<4>(CodeTable::kHall, kByHall)),
            (std::array<CodeRange, 4>{{{0, 0}, {3, 11}, {16, 29}, {31, 34}}}));
  // The guide lines join the sector's ranges as an extra.
  EXPECT_EQ((LeftRanges<2>(CodeTable::kDungeon, kBySector, {TILE_GUIDE_V, TILE_GUIDE_H})),
            (std::array<CodeRange, 2>{{{0, 25}, {45, 51}}}));
  // Neither dungeon leaves a hall code in Floor.json, nor the hall a dungeon code.
  EXPECT_EQ((LeftRanges<1>(CodeTable::kHall, kByArea | kBySector)), (std::array<CodeRange, 1>{{{1, 0}}}));
  EXPECT_EQ((LeftRanges<1>(CodeTable::kDungeon, kByHall)), (std::array<CodeRange, 1>{{{1, 0}}}));
}

TEST(TileTable, WalkableRangesSpanTheCodesNoPlugInWrites) {
  // Between 3 and 12 lie codes that are written and not walkable, so they split the ranges. From
  // 12 up, each code is either walkable or written by nobody, so one open-ended range covers them
  // all.
  EXPECT_EQ(WalkableRanges<2>(CodeTable::kDungeon), (std::array<CodeRange, 2>{{{3, 3}, {12, kAboveAllCodes}}}));
  // A range starts only at a walkable code: 12..15 are left by no hall, yet the second range
  // begins at 16, since no walkable code comes before them to reach across from.
  EXPECT_EQ(WalkableRanges<2>(CodeTable::kHall), (std::array<CodeRange, 2>{{{3, 3}, {16, kAboveAllCodes}}}));

  // A small table: 2 and 5 are written by nobody, 1 and 3 are walkable.
  const std::array<TileCode, 6> rows = {{{0, "G", "", "", kByArea, false, 0, 0, 0},
                                         {1, "A", "", "", kByArea, true, kAllSides, 0, 0},
                                         {2, "", "", "", 0, false, 0, 0, 0},
                                         {3, "B", "", "", kByArea, true, kAllSides, 0, 0},
                                         {4, "W", "", "", kByArea, false, 0, kSideNorth, 0},
                                         {5, "", "", "", 0, false, 0, 0, 0}}};
  const auto walkable = [](const TileCode& row) { return row.walkable; };
  // With false, an unwritten code ends a range like any other code that fails the test, so 2 keeps
  // 1 and 3 apart.
  EXPECT_EQ((CodeRanges<2>(rows, walkable, false)), (std::array<CodeRange, 2>{{{1, 1}, {3, 3}}}));
  // With true, 1 opens a range, 2 is unwritten and is bridged, and 3 extends it. Code 4 is written
  // and not walkable, so the range closes at 3, and the unwritten 5 opens none. The second slot
  // stays empty.
  EXPECT_EQ((CodeRanges<2>(rows, walkable, true)), (std::array<CodeRange, 2>{{{1, 3}, {1, 0}}}));
  // With the last code walkable, everything above the table joins it.
  const std::array<TileCode, 2> openTop = {
      {{0, "G", "", "", kByArea, false, 0, 0, 0}, {1, "A", "", "", kByArea, true, kAllSides, 0, 0}}};
  EXPECT_EQ((CodeRanges<1>(openTop, walkable, true)), (std::array<CodeRange, 1>{{{1, kAboveAllCodes}}}));
}

// Doors and doorways lead one way, through an open side; a door stands in
// the wall it leads out of; walls and corners are never walked on.
TEST(TileTable, WaysWallsAndSidesAgree) {
  for (CodeTable table : {CodeTable::kDungeon, CodeTable::kHall}) {
    for (const TileCode& row : TileCodes(table)) {
      SCOPED_TRACE(row.code);
      if (row.leads != 0) {
        // Clearing the lowest set bit leaves zero only when a single bit was set: 4 & 3 is 0, but
        // 6 & 5 is 4.
        EXPECT_EQ(row.leads & (row.leads - 1), 0) << "one side only";
        EXPECT_NE(row.open & row.leads, 0);
        EXPECT_NE(row.open & Opposite(row.leads), 0) << "the way back into the room";
        EXPECT_TRUE(row.walkable);
      }
      // A wall side without a way through marks a plain wall or corner; a door has both fields and
      // is held to the next check instead.
      if (row.wall != 0 && row.leads == 0) {
        EXPECT_FALSE(row.walkable);
      }
      if (row.leads != 0 && row.wall != 0) {
        EXPECT_EQ(row.wall, row.leads);
      }
      if (row.plugins == 0) {
        EXPECT_FALSE(row.walkable) << "nobody writes it";
      }
    }
  }
  struct Case {
    std::uint8_t side, opposite;
    int turns;
  };
  // Quarter turns count clockwise from north, so east is 1 and west is 3.
  for (const Case& c : {Case{kSideNorth, kSideSouth, 0}, Case{kSideEast, kSideWest, 1}, Case{kSideSouth, kSideNorth, 2},
                        Case{kSideWest, kSideEast, 3}}) {
    EXPECT_EQ(Opposite(c.side), c.opposite);
    EXPECT_EQ(QuarterTurns(c.side), c.turns);
  }
  // The hall's side walls are the other way round from the dungeons'.
  EXPECT_EQ(FindTileCode(CodeTable::kDungeon, 5)->wall, kSideEast);
  // The same code means opposite sides in the two tables, so a side has to be looked up in the
  // table the floor belongs to.
  EXPECT_EQ(FindTileCode(CodeTable::kHall, 5)->wall, kSideWest);
  EXPECT_EQ(FindTileCode(CodeTable::kDungeon, 7)->wall, kSideWest);
  EXPECT_EQ(FindTileCode(CodeTable::kHall, 7)->wall, kSideEast);
}

}  // namespace
}  // namespace varnak
