#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "floor/vector/draw_remainder.h"
#include "floor/vector/draws_ahead.h"
#include "sector_generation.h"
#include "sector_validity.h"

namespace varnak {

namespace {

// How a room opens one of its walls towards a neighbouring sector. All
// numbers, so that one door's work is the same arithmetic on every side.
struct DoorSide {
  int sectorDelta;       // the neighbour's sector number minus the room's
  int farRow, farCol;    // 1 when the wall is the bottom (right) one
  int rowStep, colStep;  // direction of the wall scan
  int outRow, outCol;    // one step away from the room, through the door
  int lineOffset;        // the guide line, from the sector's top (or left) edge
  std::int32_t door, doorway, corridor;
};

// The guide line after a sector and the one before it, from its first row (column).
constexpr int kLineAfter = sector_rules::kGuideLineOffset;
constexpr int kLineBefore = sector_rules::kGuideLineOffset - sector_rules::kSectorSpan;
constexpr int kRowDelta = sector_rules::kSectorsPerSide;

// In pair-loop order: north, east, south, west.
constexpr DoorSide kDoorSides[4] = {
    {-kRowDelta, 0, 0, 0, 1, -1, 0, kLineBefore, TILE_DOOR_N, TILE_DOORWAY_N, TILE_CORRIDOR_V},
    {+1, 0, 1, 1, 0, 0, +1, kLineAfter, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_H},
    {+kRowDelta, 1, 0, 0, 1, +1, 0, kLineAfter, TILE_DOOR_S, TILE_DOORWAY_S, TILE_CORRIDOR_V},
    {-1, 0, 0, 1, 0, 0, -1, kLineBefore, TILE_DOOR_W, TILE_DOORWAY_W, TILE_CORRIDOR_H},
};

// The order a room searches its sides in. Rooms are listed in sector order
// and each room's doors follow its neighbours in that list: north (sector
// - kSectorsPerSide), west (- 1), east (+ 1), south (+ kSectorsPerSide).
constexpr std::size_t kSearchOrder[4] = {0, 3, 1, 2};

// The sector on `side` of sector `sector`, or 0 when that side is the map edge.
constexpr int NeighbourSector(int sector, const DoorSide& side) {
  const int neighbour = sector + side.sectorDelta;
  if (neighbour < 1 || neighbour > sector_rules::kSectors) return 0;
  // East and west neighbours must share the sector row.
  if (side.sectorDelta == +1 && sector % kRowDelta == 0) return 0;
  if (side.sectorDelta == -1 && (sector - 1) % kRowDelta == 0) return 0;
  return neighbour;
}

// For each sector and side, the neighbour's sector bit, or 0 at the map edge.
constexpr auto kNeighbourBits = [] {
  std::array<std::array<SectorMask, 4>, sector_rules::kSectors + 1> bits{};
  for (int sector = 1; sector <= sector_rules::kSectors; ++sector) {
    for (std::size_t k = 0; k < 4; ++k) {
      const int neighbour = NeighbourSector(sector, kDoorSides[k]);
      bits[static_cast<std::size_t>(sector)][k] = neighbour != 0 ? SectorBit(neighbour) : 0;
    }
  }
  return bits;
}();

// A plain wall cell becomes the door when its raw draw is at most this.
constexpr int kHighestDoorDraw = sector_rules::kDoorChance.HighestPassingDraw();

// The draws of one door's passes, counting the last: the passes go on while
// a draw misses the door chance. The coming draws are looked at four at
// once, so the count costs no branch per draw.
int DrawsToOpen(RandomSource& random) {
  constexpr std::uint32_t kBlock = 4;
  for (int draws = 0;; draws += static_cast<int>(kBlock)) {
    const vector::DrawsAhead<kBlock> ahead(random.State());
    std::uint32_t goOn = 0;
    for (std::size_t k = 0; k < kBlock; ++k) goOn |= static_cast<std::uint32_t>(ahead[k] > kHighestDoorDraw) << k;
    const auto run = static_cast<std::uint32_t>(std::countr_one(goOn));
    if (run < kBlock) {
      random.Skip(run + 1);
      return draws + static_cast<int>(run) + 1;
    }
    random.Skip(kBlock);
  }
}

// x mod span for a wall's plain cells (span = side - 2): from a table for
// the small x nearly every door search ends on, as a division's latency
// would stand in front of every door's stores; past it by a multiply.
constexpr int kTabledDraws = 16;
constexpr int kLongestSpan = sector_rules::kRoomSide.hi - 2;
constexpr auto kWallCells = [] {
  std::array<std::array<std::uint8_t, kTabledDraws>, kLongestSpan + 1> cells{};
  for (std::size_t span = 1; span <= kLongestSpan; ++span) {
    for (std::size_t x = 0; x < kTabledDraws; ++x) cells[span][x] = static_cast<std::uint8_t>(x % span);
  }
  return cells;
}();

int WallCellOf(int x, int span) {
  if (x >= kTabledDraws) [[unlikely]] {
    return x > 0x7FFF ? x % span : vector::DrawRemainders<kLongestSpan>::Of(x, span);
  }
  return kWallCells[static_cast<std::size_t>(span)][static_cast<std::size_t>(x)];
}

// The corridor cells nearest the line that every door writes: all of the
// longest corridor (the run less its doorway). They stay on the run of the
// shortest corridor, behind its doorway and door, while
// fast::kConnectRoomsFits holds; the driver runs the reference step for
// any other room sides.
constexpr int kCorridorCells = fast::kLongestRun - 1;

// Opens room a's wall on `side`: door, doorway, the corridor to the guide
// line, and the corridor's end recorded on that line.
void OpenDoor(SectorGeneration& g, RandomSource& random, const Room& a, const DoorSide& side) {
  const int length = side.rowStep * a.height + side.colStep * a.width;
  // Passes along the wall repeat until a plain wall cell wins its draw;
  // corners never do. A wall opens once and stays as carved until then, so
  // its plain cells are the ones between the corners, and the k-th draw
  // falls on the ((k - 1) mod (length - 2))-th of them.
  const int inner = 1 + WallCellOf(DrawsToOpen(random) - 1, length - 2);
  const int doorRow = a.top + side.farRow * (a.height - 1) + inner * side.rowStep;
  const int doorCol = a.left + side.farCol * (a.width - 1) + inner * side.colStep;

  const bool vertical = side.outCol != 0;  // east and west doors end on a vertical line
  const int line = (vertical ? a.sectorLeft : a.sectorTop) + side.lineOffset;
  const int distance = (line - (vertical ? doorCol : doorRow)) * (side.outRow + side.outCol);
  // The corridor runs back from the line; its kCorridorCells cells nearest
  // the line are written whatever its length, and the doorway and door
  // written after them take back the cells a short corridor does not reach.
  // All lie on the straight run from the door to its line cell.
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)g.grid[doorRow + distance * side.outRow][doorCol + distance * side.outCol];
  }
  std::int32_t* const door = &g.grid[doorRow][doorCol];
  const std::ptrdiff_t out = side.outRow * kDungeonSide + side.outCol;
  for (std::ptrdiff_t k = distance; k > distance - kCorridorCells; --k) door[k * out] = side.corridor;
  door[out] = side.doorway;
  door[0] = side.door;

  GuideLineEnds& ends =
      (vertical ? g.verticalEnds : g.horizontalEnds)[static_cast<std::size_t>(line / sector_rules::kSectorSpan)];
  const bool fromBefore = side.outRow + side.outCol > 0;  // heading east or south
  (fromBefore ? ends.fromBefore : ends.fromAfter) |= std::uint32_t{1} << (vertical ? doorRow : doorCol);
}

}  // namespace

void fast::ConnectRooms(SectorGeneration& g) {
  // Every room opens a door towards each room in a neighbouring sector, in
  // the order of those rooms in the list. The doors are listed first, without
  // a branch on the layout, then opened one after the other.
  g.verticalEnds = {};
  g.horizontalEnds = {};
  SectorMask occupied = 0;
  for (const Room& room : g.rooms) occupied |= SectorBit(room.sector);
  struct Door {
    std::uint8_t room, side;
  };
  std::array<Door, 4 * sector_rules::kSectors> doors;
  std::size_t count = 0;
  for (std::size_t i = 0; i < g.rooms.size(); ++i) {
    const auto& neighbours = kNeighbourBits[static_cast<std::size_t>(g.rooms[i].sector)];
    for (std::size_t k : kSearchOrder) {
      doors[count] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k)};
      count += (occupied & neighbours[k]) != 0 ? 1u : 0u;
    }
  }
  // The source stays in registers: grid stores could alias it.
  LocalSource local(g.random);
  RandomSource& random = *local;
  for (std::size_t d = 0; d < count; ++d) OpenDoor(g, random, g.rooms[doors[d].room], kDoorSides[doors[d].side]);
}

}  // namespace varnak
