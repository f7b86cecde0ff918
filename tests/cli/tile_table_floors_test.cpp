// The tile table against real floors of every generator: the open sides,
// walls and ways that it states are what the floors show.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "floor/tile_table.h"
#include "tools/floor_kinds.h"

namespace varnak {
namespace {

struct Step {
  std::uint8_t side;
  int dr, dc;
};
constexpr Step kSteps[] = {{kSideNorth, -1, 0}, {kSideEast, 0, 1}, {kSideSouth, 1, 0}, {kSideWest, 0, -1}};

// What a floor breaks of the table, one line per fault; empty when none.
std::string TableFaults(const cli::FinishedFloor& floor, CodeTable table) {
  const int n = floor.side;
  const auto at = [&](int r, int c) -> std::optional<TileCode> {
    if (r < 0 || r >= n || c < 0 || c >= n) return std::nullopt;  // beyond the edge: solid
    return FindTileCode(table, floor.cells[static_cast<std::size_t>(r * n + c)]);
  };
  const auto walkable = [&](int r, int c) {
    const auto row = at(r, c);
    return row && row->walkable;
  };
  std::string faults;
  const auto fault = [&](int r, int c, const std::string& what) {
    faults += "cell (" + std::to_string(r) + ", " + std::to_string(c) + "): " + what + "\n";
  };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const auto row = at(r, c);
      if (!row) {
        fault(r, c, "a code the table does not hold");
        continue;
      }
      for (const Step& s : kSteps) {
        const int nr = r + s.dr, nc = c + s.dc;
        const bool open = (row->open & s.side) != 0;
        // A way with closed sides: every open side reaches a walkable cell
        // that is open back, and no closed side touches one.
        if (row->walkable && row->open != kAllSides) {
          const auto next = at(nr, nc);
          if (open && !(next && next->walkable && (next->open & Opposite(s.side)) != 0)) {
            fault(r, c, std::string(row->name) + " is open to a cell that is not open back");
          }
          if (!open && walkable(nr, nc)) fault(r, c, std::string(row->name) + " has a walkable cell on a closed side");
        }
        if (row->leads == s.side && !walkable(nr, nc)) fault(r, c, std::string(row->name) + " leads nowhere");
        // A plain wall has its room on the side across from it.
        if (!row->walkable && row->wall == s.side && !walkable(r - s.dr, c - s.dc)) {
          fault(r, c, std::string(row->name) + " has no room behind it");
        }
      }
    }
  }
  return faults;
}

TEST(TileTableFloors, OpenSidesWallsAndWaysAreWhatTheFloorsShow) {
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    const CodeTable table = kind.family == cli::FloorFamily::kHall ? CodeTable::kHall : CodeTable::kDungeon;
    for (std::int32_t floorType : kind.takesFloorType ? std::vector<std::int32_t>{0, 1, 2, 3} : std::vector{0}) {
      for (std::uint32_t seed = 0; seed < 400; ++seed) {
        // Spread over the seed space: neighbouring seeds start alike.
        const std::uint32_t spread = seed * 2654435761u;
        const std::string faults = TableFaults(kind.make(spread, floorType), table);
        ASSERT_EQ(faults, "") << kind.name << " seed " << spread << " floor type " << floorType;
      }
    }
  }
}

// The fault finder itself, on small drawn floors.
TEST(TileTableFloors, FaultsAreFound) {
  const auto floor = [](std::vector<std::int32_t> cells) {
    cli::FinishedFloor f;
    f.side = 3;
    f.cells = std::move(cells);
    return f;
  };
  // A corridor running north-south between two corridors: whole.
  EXPECT_EQ(TableFaults(floor({0, 16, 0, 0, 16, 0, 0, 16, 0}), CodeTable::kDungeon),
            "cell (0, 1): TILE_CORRIDOR_V is open to a cell that is not open back\n"
            "cell (2, 1): TILE_CORRIDOR_V is open to a cell that is not open back\n");
  EXPECT_NE(TableFaults(floor({0, 0, 0, 17, 16, 0, 0, 0, 0}), CodeTable::kDungeon).find("closed side"),
            std::string::npos);
  EXPECT_NE(TableFaults(floor({0, 0, 0, 0, 22, 0, 0, 16, 0}), CodeTable::kDungeon).find("leads nowhere"),
            std::string::npos);
  EXPECT_NE(TableFaults(floor({0, 0, 0, 0, 4, 0, 0, 0, 0}), CodeTable::kDungeon).find("no room behind it"),
            std::string::npos);
  EXPECT_EQ(TableFaults(floor({0, 0, 0, 0, 4, 0, 0, 3, 0}), CodeTable::kDungeon), "");
  EXPECT_NE(TableFaults(floor({0, 0, 0, 0, 60, 0, 0, 0, 0}), CodeTable::kDungeon).find("does not hold"),
            std::string::npos);
}

}  // namespace
}  // namespace varnak
