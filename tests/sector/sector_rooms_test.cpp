/*
 * Pins down which sets of occupied sectors count as a valid layout, and checks that both forms of
 * the room placing step obey the rules. Layouts are bit masks, so the validity tests can walk
 * through all of them and compare the accepted ones with fixed counts and lists. The placing test
 * draws the guide lines first, lets a form place rooms over them, then rebuilds the expected grid
 * from the room records and compares.
 */
#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_generation.h"
#include "gen_sector/sector_validity.h"
#include "test_support.h"

namespace varnak {
namespace {

SectorMask MaskOf(std::initializer_list<int> sectors) {
  SectorMask mask = 0;
  for (int s : sectors) mask |= SectorBit(s);
  return mask;
}

using sector_rules::kSectors;
using sector_rules::kSectorsPerSide;

// One bit per sector, so nine sectors give 511; counting from 0 up to it visits each layout once.
constexpr SectorMask kAllSectors = (SectorMask{1} << kSectors) - 1;

int RoomCount(SectorMask mask) { return std::popcount(mask); }

// Whether the validity table alone lets a layout pass: the room count given
// is one that the fewest-rooms rule lets pass.
bool Accepted(SectorMask mask) { return !IsRejectedLayout(mask, kSectors); }

bool Connected(SectorMask mask) {
  // Needed because the lowest set bit of 0 comes out as 0, and seen == mask would then call an
  // empty layout connected.
  if (mask == 0) return false;
  SectorMask seen = mask & (~mask + 1);  // lowest occupied sector
  // Sweeps until one adds nothing, since a sweep in rising order can reach a sector it has already
  // passed. For 3, 4, 5 and 6 the first sweep goes 3, 6, 5, the second adds 4 and the third ends
  // the loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (int s = 1; s <= kSectors; ++s) {
      if (!(seen & SectorBit(s))) continue;
      const int col = (s - 1) % kSectorsPerSide;
      // 0 stands for no neighbour and fails the range check below, as do steps off the top and
      // bottom. Sector 3 has col 2, so its right side gives 0 rather than 4, which starts the next
      // row.
      for (int n :
           {s - kSectorsPerSide, s + kSectorsPerSide, col > 0 ? s - 1 : 0, col < kSectorsPerSide - 1 ? s + 1 : 0}) {
        if (n >= 1 && n <= kSectors && (mask & SectorBit(n)) && !(seen & SectorBit(n))) {
          seen |= SectorBit(n);
          grew = true;
        }
      }
    }
  }
  return seen == mask;
}

// The validity table worked through: how many layouts of each room count it
// lets pass by itself (the fewest-rooms rule is checked on its own below).
TEST(SectorValidity, AcceptedPatternsByRoomCount) {
  std::map<int, int> accepted_by_count;
  int accepted = 0;
  for (SectorMask mask = 0; mask <= kAllSectors; ++mask) {
    if (!Accepted(mask)) continue;
    ++accepted;
    // A count gets a key only when a layout is accepted, so the comparison below also shows that
    // no layout of 0, 1 or 9 rooms passes.
    ++accepted_by_count[RoomCount(mask)];
    EXPECT_TRUE(Connected(mask)) << "pattern " << mask;
  }
  EXPECT_EQ(accepted, 173);
  EXPECT_EQ(accepted_by_count, (std::map<int, int>{{2, 4}, {3, 14}, {4, 28}, {5, 49}, {6, 48}, {7, 26}, {8, 4}}));
}

TEST(SectorValidity, ExactlyTheListedThreeAndEightRoomPatterns) {
  std::set<SectorMask> three, eight;
  for (SectorMask mask = 0; mask <= kAllSectors; ++mask) {
    if (!Accepted(mask)) continue;
    if (RoomCount(mask) == 3) three.insert(mask);
    if (RoomCount(mask) == 8) eight.insert(mask);
  }
  const std::set<SectorMask> expected_three = {
      MaskOf({1, 2, 5}), MaskOf({1, 4, 5}), MaskOf({2, 3, 5}), MaskOf({2, 4, 5}), MaskOf({2, 5, 6}),
      MaskOf({2, 5, 8}), MaskOf({3, 5, 6}), MaskOf({4, 5, 6}), MaskOf({4, 5, 7}), MaskOf({4, 5, 8}),
      MaskOf({5, 6, 8}), MaskOf({5, 6, 9}), MaskOf({5, 7, 8}), MaskOf({5, 8, 9})};
  EXPECT_EQ(three, expected_three);
  const SectorMask all = kAllSectors;
  // Only a sector in the middle of a side may be the one left empty, not a corner or the centre.
  EXPECT_EQ(eight,
            (std::set<SectorMask>{all & ~SectorBit(2), all & ~SectorBit(4), all & ~SectorBit(6), all & ~SectorBit(8)}));
}

// Fewer rooms than the fewest reject a layout that the table lets pass; the
// fewest do not.
TEST(SectorValidity, FewerRoomsThanTheFewestAreRejected) {
  // Counted so that the test cannot pass by finding no accepted layout at all.
  int accepted = 0;
  for (SectorMask mask = 0; mask <= kAllSectors; ++mask) {
    if (!Accepted(mask)) continue;
    ++accepted;
    // The count is passed apart from the mask, so the same layout is asked twice and only the
    // fewest-rooms rule can change the answer.
    EXPECT_TRUE(IsRejectedLayout(mask, sector_rules::kFewestRooms - 1)) << "pattern " << mask;
    EXPECT_FALSE(IsRejectedLayout(mask, sector_rules::kFewestRooms)) << "pattern " << mask;
  }
  EXPECT_GT(accepted, 0);
}

TEST(SectorValidity, NotableSinglePatterns) {
  struct Case {
    std::initializer_list<int> sectors;
    bool accepted;
  };
  const Case cases[] = {
      {{1, 2, 3}, false},       // connected, but an empty middle row
      {{1, 4, 7}, false},       // connected, but an empty middle column
      {{4, 6, 7, 8, 9}, true},  // no middle sector
      {{1, 2, 3, 6, 9}, true},
      {{1, 2, 4, 6, 8, 9}, false},  // rule 20
      {{1, 2, 4, 5, 6, 8, 9}, false},
      {{1, 2, 3, 4, 5, 6, 7, 8}, false},  // rule 21: sector 9 never fits an eighth room
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Accepted(MaskOf(c.sectors)), c.accepted) << ::testing::PrintToString(std::vector<int>(c.sectors));
  }
}

bool IsGuideLine(int i) {
  return std::find(sector_rules::kGuideLines.begin(), sector_rules::kGuideLines.end(), i) !=
         sector_rules::kGuideLines.end();
}

// The horizontal lines are drawn over the vertical ones.
TEST(DrawGuideLines, ColumnsThenRowsOverThem) {
  SectorGeneration g;
  reference::DrawGuideLines(g);
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) {
      const bool on_row = IsGuideLine(r), on_col = IsGuideLine(c);
      const std::int32_t expected = on_row ? TILE_GUIDE_H : on_col ? TILE_GUIDE_V : TILE_EMPTY;
      ASSERT_EQ(g.grid[r][c], expected) << r << "," << c;
    }
  }
}

// Both forms of the step.
struct PlaceRoomsForm {
  const char* name;
  void (*step)(SectorGeneration&);
};
constexpr PlaceRoomsForm kPlaceRoomsForms[] = {{"fast", fast::PlaceRooms}, {"reference", reference::PlaceRooms}};

TEST(PlaceRooms, RoomsKeepToTheirSectorsAndPassTheRules) {
  for (const PlaceRoomsForm& form : kPlaceRoomsForms) {
    SCOPED_TRACE(form.name);
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
      SectorGeneration g;
      g.random.Seed(seed);
      reference::DrawGuideLines(g);
      const DungeonGrid lines = g.grid;
      form.step(g);

      ASSERT_GE(static_cast<int>(g.rooms.size()), sector_rules::kFewestRooms);
      ASSERT_LE(static_cast<int>(g.rooms.size()), sector_rules::kMostRooms);
      SectorMask occupied = 0;
      int previous_sector = 0;
      DungeonGrid expected = lines;
      for (const Room& room : g.rooms) {
        // Strictly rising, so no sector holds two rooms and occupied gets one bit per room.
        ASSERT_GT(room.sector, previous_sector) << "rooms in sector order";
        previous_sector = room.sector;
        occupied |= SectorBit(room.sector);
        // Sector 6 gives column 5 % 3 = 2 and, below, row 5 / 3 = 1, each times the span.
        ASSERT_EQ(room.sectorLeft, sector_rules::kSectorSpan * ((room.sector - 1) % kSectorsPerSide));
        ASSERT_EQ(room.sectorTop, sector_rules::kSectorSpan * ((room.sector - 1) / kSectorsPerSide));
        ASSERT_TRUE(sector_rules::kRoomSide.Holds(room.width) && sector_rules::kRoomSide.Holds(room.height));
        ASSERT_GE(room.left, room.sectorLeft);
        ASSERT_GE(room.top, room.sectorTop);
        ASSERT_LE(room.left + room.width, room.sectorLeft + sector_rules::kRoomBox);
        ASSERT_LE(room.top + room.height, room.sectorTop + sector_rules::kRoomBox);
        if (room.width == sector_rules::kRoomBox) {
          ASSERT_EQ(room.left, room.sectorLeft);
        }
        if (room.height == sector_rules::kRoomBox) {
          ASSERT_EQ(room.top, room.sectorTop);
        }
        // Walls, corners and floor as in a freshly carved box.
        for (int r = room.top; r < room.top + room.height; ++r) {
          for (int c = room.left; c < room.left + room.width; ++c) {
            const bool top = r == room.top, bottom = r == room.top + room.height - 1;
            const bool left = c == room.left, right = c == room.left + room.width - 1;
            std::int32_t code = TILE_FLOOR;
            // Rows are decided before columns, so the corners fall to the first two branches. A
            // room at top 2, left 3, 4 wide and 3 high has its corners at columns 3 and 6 of rows
            // 2 and 4, and floor only at row 3, columns 4 and 5.
            if (top) code = left ? TILE_CORNER_NW : right ? TILE_CORNER_NE : TILE_WALL_N;
            else if (bottom) code = left ? TILE_CORNER_SW : right ? TILE_CORNER_SE : TILE_WALL_S;
            else if (left) code = TILE_WALL_W;
            else if (right) code = TILE_WALL_E;
            expected[r][c] = code;
          }
        }
      }
      ASSERT_FALSE(IsRejectedLayout(occupied, static_cast<int>(g.rooms.size()))) << seed;
      // Nothing else changed: the strips beside the guide lines and the lines stay as drawn.
      ASSERT_EQ(g.grid, expected) << seed;
      // expected takes in each room's own cells, so a room reaching into a strip would match
      // above; here the strips are held against the bare lines. Each guide line needs a cell on
      // both sides, or strip leaves the grid.
      for (int line : sector_rules::kGuideLines) {
        for (int strip : {line - 1, line + 1}) {
          for (int i = 0; i < kDungeonSide; ++i) {
            ASSERT_EQ(g.grid[strip][i], lines[strip][i]);
            ASSERT_EQ(g.grid[i][strip], lines[i][strip]);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace varnak
