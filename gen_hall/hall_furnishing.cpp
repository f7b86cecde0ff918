#include <algorithm>
#include <array>

#include "hall_generation.h"

namespace varnak {

namespace {

// The scatter rules of the floor types: the code a floor cell takes. Every R()
// is a new draw, taken only when the rule gets that far.

std::int32_t ScatterType0(RandomSource& random) {
  if (random.Next() % 3 != 0) return TILE_FLOOR;
  if (random.Next() % 4 == 0) return HALL_OBJECT_HIRA_O;
  if (random.Next() % 8 == 0) return HALL_OBJECT_KATA_O;
  return TILE_FLOOR;
}

std::int32_t ScatterType1(RandomSource& random) {
  if (random.Next() % 2 != 0) return TILE_FLOOR;
  if (random.Next() % 3 == 0) return HALL_MONSTER;
  if (random.Next() % 3 == 0) return HALL_OBJECT_HIRA_O;
  if (random.Next() % 3 == 0) return HALL_OBJECT_KATA_O;
  return TILE_FLOOR;
}

std::int32_t ScatterType2(RandomSource& random) {
  if (random.Next() % 2 != 0) return TILE_FLOOR;
  if (random.Next() % 3 == 0) return HALL_OBJECT_HIRA_O;
  if (random.Next() % 5 == 0) return HALL_OBJECT_KATA_O;
  return TILE_FLOOR;
}

// Rows 3..S-3, columns 2..S-3 for both outlines: in the narrow hall the last
// two columns visited are its right wall and the empty cells beyond, which
// never hold floor.
template <class ScatterRule>
void Scatter(HallGeneration& g, ScatterRule rule) {
  const int s = g.hallSize;
  for (int r = 3; r <= s - 3; ++r) {
    for (int c = 2; c <= s - 3; ++c) {
      if (g.grid[r][c] == TILE_FLOOR) g.grid[r][c] = rule(g.random);
    }
  }
}

}  // namespace

void FurnishHallType0(HallGeneration& g, int outline) {
  Scatter(g, ScatterType0);
  const int m = HallCentreColumn(g.hallSize, outline);
  // A cleared cross around the centre piece, whatever the scatter left there.
  g.grid[5][m + 1] = TILE_FLOOR;
  g.grid[5][m - 1] = TILE_FLOOR;
  g.grid[4][m] = TILE_FLOOR;
  g.grid[3][m] = TILE_FLOOR;
  g.grid[6][m] = TILE_FLOOR;
  g.grid[7][m] = TILE_FLOOR;
  g.grid[5][m] = HALL_OBJECT_BO;
  g.grid[2][m - 1] = HALL_OBJECT_KO;
  g.grid[2][m] = HALL_OBJECT_KO;
  g.grid[2][m + 1] = HALL_OBJECT_KO;
}

void FurnishHallType1(HallGeneration& g) { Scatter(g, ScatterType1); }

void FurnishHallType2(HallGeneration& g) {
  Scatter(g, ScatterType2);
  PlaceStations(g);
}

void PlaceStations(HallGeneration& g) {
  // The cells a station may take, floor or KATA_O in the station region, in
  // the order PlaceStation's passes visit them. Its passes go round this list,
  // one draw per cell, until a draw is a multiple of 7; a placed station
  // leaves the list.
  const int s = g.hallSize;
  std::array<std::uint8_t, kHallSide * kHallSide> cells;
  int count = 0;
  for (int r = 3; r <= s - 4; ++r) {
    for (int c = 2; c <= s - 3; ++c) {
      const std::int32_t cell = g.grid[r][c];
      cells[static_cast<std::size_t>(count)] = static_cast<std::uint8_t>(r * kHallSide + c);
      count += cell == TILE_FLOOR || cell == HALL_OBJECT_KATA_O ? 1 : 0;
    }
  }
  for (std::int32_t code : kStationOrder) {
    if (count == 0) {  // only HIRA_O left to stand on: the plain passes widen
      PlaceStation(g, code);
      continue;
    }
    int draws = 1;
    while (g.random.Next() % 7 != 0) ++draws;
    const int taken = (draws - 1) % count;
    g.grid.cells[cells[static_cast<std::size_t>(taken)]] = code;
    std::copy(cells.begin() + taken + 1, cells.begin() + count, cells.begin() + taken);
    --count;
  }
}

void PlaceStation(HallGeneration& g, std::int32_t code) {
  const int s = g.hallSize;
  // Stations take floor or a KATA_O. Once a whole pass has found neither, the
  // scatter has filled the region with HIRA_O (possible in the smallest
  // halls), and the later passes take those cells too, so the step ends.
  bool takeHiraO = false;
  for (;;) {
    bool anyQualifying = false;
    for (int r = 3; r <= s - 4; ++r) {
      for (int c = 2; c <= s - 3; ++c) {
        const std::int32_t cell = g.grid[r][c];
        const bool qualifies = cell == TILE_FLOOR || cell == HALL_OBJECT_KATA_O ||
                               (takeHiraO && cell == HALL_OBJECT_HIRA_O);
        if (!qualifies) continue;
        anyQualifying = true;
        if (g.random.Next() % 7 == 0) {
          g.grid[r][c] = code;
          return;
        }
      }
    }
    if (!anyQualifying) {
      if (takeHiraO) return;  // nothing a station could stand on: leave the region as it is
      takeHiraO = true;
      g.stationOnHiraO = true;
    }
  }
}

void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline) {
  switch (floorType) {
    case 0: FurnishHallType0(g, outline); break;
    case 1: FurnishHallType1(g); break;
    case 2: FurnishHallType2(g); break;
    default: break;
  }
  const int s = g.hallSize;
  const int m = HallCentreColumn(s, outline);
  const std::int32_t beside = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
  g.grid[1][m] = HALL_STAIRS;
  g.grid[1][m - 1] = beside;
  g.grid[1][m - 2] = beside;
  g.grid[1][m + 1] = beside;
  g.grid[1][m + 2] = beside;
  g.grid[s - 3][m] = TILE_FLOOR;  // the cell in front of the entrance is always free
  g.grid[s - 2][m] = HALL_ENTRANCE;
}

}  // namespace varnak
