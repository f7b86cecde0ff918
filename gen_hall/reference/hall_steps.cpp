/*
 * Generates a hall from a seed, one plain step after another. The first two draws fix size and
 * outline; the outline may then lower hallSize, which all later steps read. Scatter comes before
 * the centre piece or stations, and the stairs and entrance are written last, over whatever stands
 * there.
 */
#include "hall_steps.h"

#include "gen_hall/hall_rules.h"

namespace varnak::reference {

namespace {

namespace rules = hall_rules;

// The scatter pass: every floor cell of the scatter region follows the chain.
template <std::size_t K>
void Scatter(HallGeneration& g, const ScatterChain<K>& chain) {
  const int s = g.hallSize;
  for (int r = rules::kScatterTop; r <= s - rules::kScatterBelow; ++r) {
    // The column bound comes from S, not from the hall's width. A narrow hall of 14 rows is 11
    // columns wide, so columns 2 to 11 include its east wall at 10, which the floor test passes
    // over.
    for (int c = rules::kScatterLeft; c <= s - rules::kScatterRight; ++c) {
      if (g.grid[r][c] == TILE_FLOOR) g.grid[r][c] = chain.Follow([&] { return g.random.Next(); });
    }
  }
}

}  // namespace

void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType) {
  g.random.Seed(seed);
  g.grid.Clear();
  // PlaceStation only ever sets this flag, so it has to be cleared for each hall.
  g.stationOnHiraO = false;
  g.hallSize = rules::kLargestSide - RandRange(g.random, rules::kSideLowering.lo, rules::kSideLowering.hi);
  const int outline = RandRange(g.random, rules::kOutlineDraw.lo, rules::kOutlineDraw.hi);
  if (outline == kSquareOutline) {
    DrawSquareHall(g);
  } else {
    DrawNarrowHall(g);
  }
  reference::FurnishHall(g, floorType, outline);
}

void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline) {
  switch (floorType) {
    case 0: reference::FurnishHallType0(g, outline); break;
    case 1: reference::FurnishHallType1(g); break;
    case 2: reference::FurnishHallType2(g); break;
    default: break;
  }
  const int s = g.hallSize;
  const int m = HallCentreColumn(s, outline);
  g.grid[rules::kStairsRow][m] = HALL_STAIRS;
  for (int d = 1; d <= rules::kBesideStairs; ++d) {
    g.grid[rules::kStairsRow][m - d] = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
    g.grid[rules::kStairsRow][m + d] = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
  }
  // The scatter may have filled this cell, its last row being S - 3 as well. Stations end at S -
  // 4, so clearing it removes none.
  g.grid[s - rules::kFreeBelow][m] = TILE_FLOOR;
  g.grid[s - rules::kEntranceBelow][m] = HALL_ENTRANCE;
}

void FurnishHallType0(HallGeneration& g, int outline) {
  Scatter(g, rules::kScatterType0);
  const int m = HallCentreColumn(g.hallSize, outline);
  // Written after the scatter, which would otherwise fill the cleared cross again.
  for (const rules::FixedPiece& piece : rules::kCentrePieceType0) g.grid[piece.row][m + piece.fromCentre] = piece.code;
}

void FurnishHallType1(HallGeneration& g) { Scatter(g, rules::kScatterType1); }

void FurnishHallType2(HallGeneration& g) {
  Scatter(g, rules::kScatterType2);
  for (std::int32_t code : rules::kStationOrder) reference::PlaceStation(g, code);
}

void PlaceStation(HallGeneration& g, std::int32_t code) {
  const int s = g.hallSize;
  // Local to the call, so each station tries floor and KATA_O first, even if the one before it had
  // to widen.
  bool takeHiraO = false;
  for (;;) {
    bool anyCell = false;
    for (int r = rules::kScatterTop; r <= s - rules::kStationBelow; ++r) {
      for (int c = rules::kScatterLeft; c <= s - rules::kScatterRight; ++c) {
        const std::int32_t cell = g.grid[r][c];
        if (cell != TILE_FLOOR && cell != HALL_OBJECT_KATA_O && !(takeHiraO && cell == HALL_OBJECT_HIRA_O)) continue;
        anyCell = true;
        if (rules::kStation.Passes(g.random.Next())) {
          g.grid[r][c] = code;
          return;
        }
      }
    }
    // Cells that merely missed their draw get another pass. A pass without candidates takes no
    // draw and would repeat forever, so the first one widens the choice and the second gives up.
    if (!anyCell) {
      if (takeHiraO) return;
      takeHiraO = true;
      g.stationOnHiraO = true;
    }
  }
}

}  // namespace varnak::reference
