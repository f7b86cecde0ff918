#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_generation.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;

using sector_rules::kGuideLines;
using sector_rules::kRoomBox;
using sector_rules::kRoomSide;
using sector_rules::kSectorsPerSide;
using sector_rules::SectorLeft;
using sector_rules::SectorTop;

// A room of the sector, `left` and `top` counted from the sector's first cell.
Room MakeRoom(int sector, int left, int top, int width, int height) {
  const int sectorLeft = SectorLeft(sector), sectorTop = SectorTop(sector);
  return Room{sectorLeft, sectorTop, sectorLeft + left, sectorTop + top, width, height, sector};
}

SectorGeneration WithRooms(std::initializer_list<Room> rooms, std::uint32_t seed) {
  SectorGeneration g;
  g.random.Seed(seed);
  reference::DrawGuideLines(g);
  for (const Room& room : rooms) {
    g.rooms.push_back(room);
    reference::CarveSectorRoom(g.grid, room);
  }
  return g;
}

// Both forms of the step.
struct ConnectRoomsForm {
  const char* name;
  void (*step)(SectorGeneration&);
};
constexpr ConnectRoomsForm kForms[] = {{"fast", fast::ConnectRooms}, {"reference", reference::ConnectRooms}};

// The last sector of a row and the first of the next.
TEST(ConnectRooms, SectorsInDifferentRowsAreNotNeighbours) {
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    for (int row = 1; row < kSectorsPerSide; ++row) {
      const int a = row * kSectorsPerSide, b = a + 1;
      const int side = kRoomSide.hi;
      SectorGeneration g = WithRooms({MakeRoom(a, 0, 0, side, side), MakeRoom(b, 0, 0, side, side)}, 1);
      const DungeonGrid before = g.grid;
      const std::uint32_t state = g.random.State();
      form.step(g);
      EXPECT_EQ(g.grid, before);
      EXPECT_EQ(g.random.State(), state) << "no door search, no draw";
    }
  }
}

// Sector 1 and the one below it: the upper room of the shortest height at
// the top of its box, so its bottom wall lies farthest from the line; the
// lower room at the top of its box, so its corridor is the shortest.
TEST(ConnectRooms, VerticalPairGetsOneDoorEachAndCorridorsToTheLine) {
  const int below = 1 + kSectorsPerSide, line = kGuideLines[0];
  const Room upper =
      MakeRoom(1, 1, 0, kRoomSide.hi - 1 >= kRoomSide.lo ? kRoomSide.hi - 1 : kRoomSide.lo, kRoomSide.lo);
  const Room lower = MakeRoom(below, kRoomBox - kRoomSide.lo, 0, kRoomSide.lo, kRoomSide.hi);
  const int upperBottom = upper.top + upper.height - 1;
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
      SectorGeneration g = WithRooms({upper, lower}, seed);
      form.step(g);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_S), 1);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_N), 1);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_E) + CountCode(g.grid, TILE_DOOR_W), 0);

      int upperDoor = -1, lowerDoor = -1;
      for (int c = 0; c < kDungeonSide; ++c) {
        if (g.grid[upperBottom][c] == TILE_DOOR_S) upperDoor = c;
        if (g.grid[lower.top][c] == TILE_DOOR_N) lowerDoor = c;
      }
      // Doors only in the inner cells of the walls, never in a corner.
      ASSERT_TRUE(upperDoor > upper.left && upperDoor < upper.left + upper.width - 1) << seed;
      ASSERT_TRUE(lowerDoor > lower.left && lowerDoor < lower.left + lower.width - 1) << seed;
      EXPECT_EQ(g.grid[upperBottom + 1][upperDoor], TILE_DOORWAY_S);
      for (int r = upperBottom + 2; r <= line; ++r) {
        EXPECT_EQ(g.grid[r][upperDoor], TILE_CORRIDOR_V) << "row " << r << ": the corridor ends on the guide line";
      }
      EXPECT_EQ(g.grid[lower.top - 1][lowerDoor], TILE_DOORWAY_N);
      for (int r = lower.top - 2; r >= line; --r) {
        EXPECT_EQ(g.grid[r][lowerDoor], TILE_CORRIDOR_V) << "row " << r;
      }
    }
  }
}

// A seed whose first draw is r and whose second draw opens a door.
std::uint32_t SeedForDrawThenDoor(int r) {
  std::uint32_t inverse = 1;  // of the odd multiplier, modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - kOneDraw.multiply * inverse;
  for (std::uint32_t low = 0;; ++low) {
    const std::uint32_t after = (static_cast<std::uint32_t>(r) << 16) | low;
    if (DrawValue(kOneDraw.Apply(after)) <= sector_rules::kDoorChance.HighestPassingDraw()) {
      return (after - kOneDraw.add) * inverse;
    }
  }
}

TEST(ConnectRooms, FirstPlainWallCellTakesTheDoorOnAPassingDraw) {
  // The first search is the east wall of the sector 1 room; its first plain
  // cell is the row below its top. The door chance passes exactly on the raw
  // draws up to its highest passing one; when the first draw misses, the
  // second, a door, goes to the next plain cell.
  const int highest = sector_rules::kDoorChance.HighestPassingDraw();
  std::vector<std::pair<int, bool>> draws = {{0, true}, {highest, true}};
  if (highest < 0x7FFF) draws.insert(draws.end(), {{highest + 1, false}, {0x7FFF, false}});
  const int side = kRoomSide.hi, east = side - 1;
  // On a wall of one plain cell the second pass comes back to it.
  const int secondRow = side - 2 >= 2 ? 2 : 1;
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    for (auto [r, door_on_first_cell] : draws) {
      const std::uint32_t seed = SeedForDrawThenDoor(r);
      RandomSource probe;
      probe.Seed(seed);
      ASSERT_EQ(probe.Next(), r);
      SectorGeneration g = WithRooms({MakeRoom(1, 0, 0, side, side), MakeRoom(2, 0, 0, side, side)}, seed);
      form.step(g);
      EXPECT_EQ(g.grid[secondRow][east] == TILE_DOOR_E, !door_on_first_cell || secondRow == 1) << "R=" << r;
      EXPECT_EQ(g.grid[1][east] == TILE_DOOR_E, door_on_first_cell || secondRow == 1) << "R=" << r;
      EXPECT_EQ(CountCode(g.grid, TILE_DOOR_E), 1);
      EXPECT_EQ(g.grid[0][east], TILE_CORNER_NE);
    }
  }
}

TEST(ConnectRooms, HorizontalPairCorridorsEndOnTheLineBetweenThem) {
  // Sectors 5 and 6: a right wall at the edge of its box gives the shortest
  // corridor, a left wall at the far end of its box the longest.
  const int line = kGuideLines[1];
  const Room west = MakeRoom(5, kRoomBox - kRoomSide.hi, 1, kRoomSide.hi, kRoomSide.hi);
  const Room east = MakeRoom(6, kRoomBox - kRoomSide.lo, 2, kRoomSide.lo, kRoomSide.lo);
  const int westRight = west.left + west.width - 1;
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    SectorGeneration g = WithRooms({west, east}, 7);
    form.step(g);
    int eastDoorRow = -1, westDoorRow = -1;
    for (int r = 0; r < kDungeonSide; ++r) {
      if (g.grid[r][westRight] == TILE_DOOR_E) eastDoorRow = r;
      if (g.grid[r][east.left] == TILE_DOOR_W) westDoorRow = r;
    }
    ASSERT_NE(eastDoorRow, -1);
    ASSERT_NE(westDoorRow, -1);
    EXPECT_EQ(g.grid[eastDoorRow][westRight + 1], TILE_DOORWAY_E);
    for (int c = westRight + 2; c <= line; ++c) EXPECT_EQ(g.grid[eastDoorRow][c], TILE_CORRIDOR_H) << "column " << c;
    EXPECT_EQ(g.grid[westDoorRow][east.left - 1], TILE_DOORWAY_W);
    for (int c = east.left - 2; c >= line; --c) EXPECT_EQ(g.grid[westDoorRow][c], TILE_CORRIDOR_H) << "column " << c;
  }
}

}  // namespace
}  // namespace varnak
