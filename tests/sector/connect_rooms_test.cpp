#include <gtest/gtest.h>

#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_generation.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;

Room MakeRoom(int sector, int left, int top, int width, int height) {
  const int sectorLeft = 9 * ((sector - 1) % 3), sectorTop = 9 * ((sector - 1) / 3);
  return Room{sectorLeft, sectorTop, left, top, width, height, sector};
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

TEST(ConnectRooms, SectorsInDifferentRowsAreNotNeighbours) {
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    for (auto [a, b] : {std::pair{3, 4}, std::pair{6, 7}}) {
      SectorGeneration g = WithRooms({MakeRoom(a, 9 * ((a - 1) % 3), 9 * ((a - 1) / 3), 5, 5),
                                      MakeRoom(b, 9 * ((b - 1) % 3), 9 * ((b - 1) / 3), 5, 5)},
                                     1);
      const DungeonGrid before = g.grid;
      const std::uint32_t state = g.random.State();
      form.step(g);
      EXPECT_EQ(g.grid, before);
      EXPECT_EQ(g.random.State(), state) << "no door search, no draw";
    }
  }
}

TEST(ConnectRooms, VerticalPairGetsOneDoorEachAndCorridorsToTheLine) {
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
      // Sector 1 room with its bottom wall on row 4; sector 4 room with its top wall on row 9.
      SectorGeneration g = WithRooms({MakeRoom(1, 1, 0, 5, 5), MakeRoom(4, 2, 9, 4, 4)}, seed);
      form.step(g);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_S), 1);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_N), 1);
      ASSERT_EQ(CountCode(g.grid, TILE_DOOR_E) + CountCode(g.grid, TILE_DOOR_W), 0);

      int upper = -1, lower = -1;
      for (int c = 0; c < 24; ++c) {
        if (g.grid[4][c] == TILE_DOOR_S) upper = c;
        if (g.grid[9][c] == TILE_DOOR_N) lower = c;
      }
      // Doors only in the inner cells of the walls, never in a corner.
      ASSERT_TRUE(upper >= 2 && upper <= 4) << seed;
      ASSERT_TRUE(lower >= 3 && lower <= 4) << seed;
      EXPECT_EQ(g.grid[5][upper], TILE_DOORWAY_S);
      EXPECT_EQ(g.grid[6][upper], TILE_CORRIDOR_V);
      EXPECT_EQ(g.grid[7][upper], TILE_CORRIDOR_V) << "the corridor ends on the guide line";
      EXPECT_EQ(g.grid[8][lower], TILE_DOORWAY_N);
      EXPECT_EQ(g.grid[7][lower], TILE_CORRIDOR_V) << "a top wall on row 9 gives a one-cell corridor";
    }
  }
}

// A seed whose first draw is r and whose second draw gives a door
// (RandRange(0, 9) at most 4, a raw draw under 16384).
std::uint32_t SeedForDrawThenDoor(int r) {
  std::uint32_t inverse = 1;  // of the odd multiplier, modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - kOneDraw.multiply * inverse;
  for (std::uint32_t low = 0;; ++low) {
    const std::uint32_t after = (static_cast<std::uint32_t>(r) << 16) | low;
    if (DrawValue(kOneDraw.Apply(after)) < 16384) return (after - kOneDraw.add) * inverse;
  }
}

TEST(ConnectRooms, FirstPlainWallCellTakesTheDoorOnADrawOfFourOrLess) {
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    // The first search is the east wall of the sector 1 room; its first plain
    // cell is row 1. RandRange(0, 9) is 4 or less exactly when R < 16384;
    // when the first draw misses, the second, a door, goes to row 2.
    const int side = sector_rules::kRoomSide.hi, east = side - 1;
    for (auto [r, door_on_first_cell] :
         {std::pair{0, true}, std::pair{16383, true}, std::pair{16384, false}, std::pair{32767, false}}) {
      const std::uint32_t seed = SeedForDrawThenDoor(r);
      RandomSource probe;
      probe.Seed(seed);
      ASSERT_EQ(probe.Next(), r);
      SectorGeneration g = WithRooms({MakeRoom(1, 0, 0, side, side), MakeRoom(2, 9, 0, side, side)}, seed);
      form.step(g);
      EXPECT_EQ(g.grid[1][east] == TILE_DOOR_E, door_on_first_cell) << "R=" << r;
      EXPECT_EQ(g.grid[2][east] == TILE_DOOR_E, !door_on_first_cell) << "R=" << r;
      EXPECT_EQ(CountCode(g.grid, TILE_DOOR_E), 1);
      EXPECT_EQ(g.grid[0][east], TILE_CORNER_NE);
    }
  }
}

TEST(ConnectRooms, HorizontalPairCorridorsEndOnColumnSixteen) {
  for (const ConnectRoomsForm& form : kForms) {
    SCOPED_TRACE(form.name);
    // A right wall on column 14 gives a single corridor cell on the line.
    SectorGeneration g = WithRooms({MakeRoom(5, 10, 10, 5, 5), MakeRoom(6, 18, 11, 4, 4)}, 7);
    form.step(g);
    int east_row = -1, west_row = -1;
    for (int r = 0; r < 24; ++r) {
      if (g.grid[r][14] == TILE_DOOR_E) east_row = r;
      if (g.grid[r][18] == TILE_DOOR_W) west_row = r;
    }
    ASSERT_NE(east_row, -1);
    ASSERT_NE(west_row, -1);
    EXPECT_EQ(g.grid[east_row][15], TILE_DOORWAY_E);
    EXPECT_EQ(g.grid[east_row][16], TILE_CORRIDOR_H);
    EXPECT_EQ(g.grid[west_row][17], TILE_DOORWAY_W);
    EXPECT_EQ(g.grid[west_row][16], TILE_CORRIDOR_H);
  }
}

}  // namespace
}  // namespace varnak
