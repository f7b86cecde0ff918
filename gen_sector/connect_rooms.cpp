#include <array>
#include <bit>
#include <cstdlib>

#include "floor/draws_ahead.h"
#include "sector_generation.h"
#include "sector_validity.h"

namespace varnak {

namespace {

// How a room opens one of its walls towards a neighbouring sector.
struct DoorSide {
  int sectorDelta;      // the neighbour's sector number minus the room's
  int rowStep, colStep; // direction of the wall scan
  int outRow, outCol;   // one step away from the room, through the door
  std::int32_t wall, door, doorway, corridor;
};

// In pair-loop order: north, east, south, west.
constexpr DoorSide kDoorSides[4] = {
    {-3, 0, 1, -1, 0, TILE_WALL_N, TILE_DOOR_N, TILE_DOORWAY_N, TILE_CORRIDOR_V},
    {+1, 1, 0, 0, +1, TILE_WALL_E, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_H},
    {+3, 0, 1, +1, 0, TILE_WALL_S, TILE_DOOR_S, TILE_DOORWAY_S, TILE_CORRIDOR_V},
    {-1, 1, 0, 0, -1, TILE_WALL_W, TILE_DOOR_W, TILE_DOORWAY_W, TILE_CORRIDOR_H},
};

// The sector on `side` of sector `sector`, or 0 when that side is the map edge.
constexpr int NeighbourSector(int sector, const DoorSide& side) {
  const int neighbour = sector + side.sectorDelta;
  if (neighbour < 1 || neighbour > 9) return 0;
  // East and west neighbours must share the sector row.
  if (side.sectorDelta == +1 && sector % 3 == 0) return 0;
  if (side.sectorDelta == -1 && (sector + 2) % 3 == 0) return 0;
  return neighbour;
}

// For each sector and side, the neighbour's sector bit, or 0 at the map edge.
constexpr auto kNeighbourBits = [] {
  std::array<std::array<SectorMask, 4>, 10> bits{};
  for (int sector = 1; sector <= 9; ++sector) {
    for (std::size_t k = 0; k < 4; ++k) {
      const int neighbour = NeighbourSector(sector, kDoorSides[k]);
      bits[static_cast<std::size_t>(sector)][k] = neighbour != 0 ? SectorBit(neighbour) : 0;
    }
  }
  return bits;
}();

struct WallScan {
  int row, col, length;
};

constexpr WallScan WallOf(const Room& a, const DoorSide& side) {
  const int bottom = a.top + a.height - 1;
  const int right = a.left + a.width - 1;
  if (side.outRow < 0) return {a.top, a.left, a.width};
  if (side.outRow > 0) return {bottom, a.left, a.width};
  if (side.outCol > 0) return {a.top, right, a.height};
  return {a.top, a.left, a.height};
}

// The guide line between the room's sector and the neighbour on this side.
constexpr int GuideLineOf(const Room& a, const DoorSide& side) {
  if (side.outRow < 0) return a.sectorTop - 2;
  if (side.outRow > 0) return a.sectorTop + 7;
  if (side.outCol > 0) return a.sectorLeft + 7;
  return a.sectorLeft - 2;
}

// The draws of one door's passes, counting the last: each is RandRange(0, 9),
// and the passes go on while it gives more than 4, which is exactly when the
// drawn value is 16384 or more. The coming draws are looked at four at once,
// so the count costs no branch per draw.
int DrawsToOpen(RandomSource& random) {
  constexpr std::uint32_t kBlock = 4;
  for (int draws = 0;; draws += static_cast<int>(kBlock)) {
    const DrawsAhead<kBlock> ahead(random.State());
    std::uint32_t goOn = 0;
    for (std::size_t k = 0; k < kBlock; ++k) goOn |= static_cast<std::uint32_t>(ahead[k] >> 14) << k;
    const auto run = static_cast<std::uint32_t>(std::countr_one(goOn));
    if (run < kBlock) {
      random.Skip(run + 1);
      return draws + static_cast<int>(run) + 1;
    }
    random.Skip(kBlock);
  }
}

// x mod span for the spans a wall has between its corners, 2 to 4, without
// a division.
int WallCellOf(int x, int span) {
  const int mod3 = x - 3 * static_cast<int>((static_cast<std::uint32_t>(x) * 0xAAABu) >> 17);
  if (x >= 1 << 15) return x % span;  // beyond the range the multiply is exact for
  return span == 3 ? mod3 : x & (span - 1);
}

// One door on the side kDoorSides[K]; the side is a constant, so each form
// keeps only its own wall, line and step.
template <std::size_t K>
void OpenDoor(SectorGeneration& g, const Room& a) {
  constexpr DoorSide side = kDoorSides[K];
  const WallScan wall = WallOf(a, side);
  // Passes along the wall repeat until a plain wall cell wins its draw;
  // corners never do. A wall opens once and stays as carved until then, so
  // its plain cells are the ones between the corners, and the k-th draw
  // falls on the ((k - 1) mod (length - 2))-th of them.
  const int inner = 1 + WallCellOf(DrawsToOpen(g.random) - 1, wall.length - 2);
  const int doorRow = wall.row + inner * side.rowStep;
  const int doorCol = wall.col + inner * side.colStep;
  g.grid[doorRow][doorCol] = side.door;
  g.grid[doorRow + side.outRow][doorCol + side.outCol] = side.doorway;

  const int line = GuideLineOf(a, side);
  int r = doorRow + 2 * side.outRow;
  int c = doorCol + 2 * side.outCol;
  const int cells = std::abs(line - (side.outRow != 0 ? r : c)) + 1;
  for (int i = 0; i < cells; ++i, r += side.outRow, c += side.outCol) g.grid[r][c] = side.corridor;

  constexpr bool vertical = side.outCol != 0;  // east and west doors end on a vertical line
  GuideLineEnds& ends = (vertical ? g.verticalEnds : g.horizontalEnds)[static_cast<std::size_t>(line / kSectorSpan)];
  constexpr bool fromBefore = side.outRow + side.outCol > 0;  // heading east or south
  (fromBefore ? ends.fromBefore : ends.fromAfter) |= std::uint32_t{1} << (vertical ? doorRow : doorCol);
}

}  // namespace

void ConnectRooms(SectorGeneration& g) {
  // Every room opens a door towards each room in a neighbouring sector, in
  // the order of those rooms in the list. The list is in sector order, so
  // that is north (sector - 3), west (- 1), east (+ 1), south (+ 3).
  g.verticalEnds = {};
  g.horizontalEnds = {};
  SectorMask occupied = 0;
  for (const Room& room : g.rooms) occupied |= SectorBit(room.sector);
  for (const Room& a : g.rooms) {
    const auto& neighbours = kNeighbourBits[static_cast<std::size_t>(a.sector)];
    if ((occupied & neighbours[0]) != 0) OpenDoor<0>(g, a);  // north
    if ((occupied & neighbours[3]) != 0) OpenDoor<3>(g, a);  // west
    if ((occupied & neighbours[1]) != 0) OpenDoor<1>(g, a);  // east
    if ((occupied & neighbours[2]) != 0) OpenDoor<2>(g, a);  // south
  }
}

}  // namespace varnak
