#include <array>
#include <bit>
#include <cstring>

#include "sector_generation.h"
#include "sector_validity.h"

namespace varnak {

namespace {

constexpr int kSectors = 9;
constexpr int kMaxRooms = 8;
constexpr int kSectorExtent = 6;  // rooms use the first six rows and columns
constexpr int kDrawsPerRoom = 4;  // width, height, left, top

// RandRange(0, 9) <= 6, the draw that puts a room in a sector, is a drawn
// value of at most this.
constexpr int kHighestRoomDraw = 22937;
static_assert((kHighestRoomDraw * 10) >> 15 == 6 && ((kHighestRoomDraw + 1) * 10) >> 15 == 7);

// The steps of 0 up to all the draws an attempt can make.
constexpr auto kAttemptSteps = [] {
  std::array<DrawStep, kSectors + kDrawsPerRoom * kMaxRooms + 1> steps{};
  for (std::uint32_t k = 0; k < steps.size(); ++k) steps[k] = StepOfDraws(k);
  return steps;
}();

// What RandRange(lo, hi) gives for the drawn value r.
constexpr std::int32_t InRange(int r, std::int32_t lo, std::int32_t hi) {
  return lo +
         static_cast<std::int32_t>((static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(hi - lo + 1)) >> 15);
}

// All ones when the draw that left `state` puts a room in its sector
// (RandRange(0, 9) <= 6), else 0. The drawn value is bits 16..30 of the
// state, compared in place; a mask rather than a bool, since the compiler
// would branch on a choice as random as a coin toss.
constexpr std::uint32_t RoomMask(std::uint32_t state) {
  constexpr auto kLimit = static_cast<std::int32_t>((kHighestRoomDraw + 1) << 16);
  return static_cast<std::uint32_t>((static_cast<std::int32_t>(state & 0x7FFF0000u) - kLimit) >> 31);
}

// The sectors one attempt fills and the draws it makes. Only the presence
// draws are looked at; a room's four size and place draws are stepped over
// at once. Both next states are worked out and one is picked, so nothing
// waits on a branch.
SectorMask DrawnSectors(RandomSource& random, int& roomCount) {
  std::uint32_t state = random.State();
  SectorMask occupied = 0;
  int count = 0;
  for (int sector = 1; sector <= kSectors; ++sector) {
    const std::uint32_t empty = kOneDraw.Apply(state);
    const std::uint32_t filled = kAttemptSteps[1 + kDrawsPerRoom].Apply(state);
    // The presence draw is made for every sector, even when no room fits:
    // only the last sector can find eight rooms already.
    std::uint32_t room = RoomMask(empty);
    if (sector == kSectors) room &= occupied == (SectorMask{1} << kMaxRooms) - 1 ? 0u : ~0u;
    state = empty ^ ((empty ^ filled) & room);
    occupied |= (room & 1u) << (sector - 1);
    count += static_cast<int>(room & 1u);  // no popcount instruction in a portable build
  }
  roomCount = count;
  random.Skip(static_cast<std::uint32_t>(kSectors + kDrawsPerRoom * count));
  return occupied;
}

// The rooms of the attempt that starts at the source's state and fills the
// sectors `occupied`. Where each room's draws fall is known from the sectors
// and rooms before it, so every draw is worked out from the start state.
void DrawRooms(FixedList<Room, 9>& rooms, RandomSource& random, SectorMask occupied) {
  const std::uint32_t start = random.State();
  for (SectorMask left = occupied; left != 0; left &= left - 1) {
    const int sector = std::countr_zero(left) + 1;
    // Draws made before this room's width: its sector's presence draw and all before it.
    const int before = sector + kDrawsPerRoom * static_cast<int>(rooms.size());
    const auto draw = [&](int k) {
      return DrawValue(kAttemptSteps[static_cast<std::size_t>(before + k)].Apply(start));
    };
    Room room;
    room.sectorLeft = kSectorSpan * ((sector - 1) % 3);
    room.sectorTop = kSectorSpan * ((sector - 1) / 3);
    room.sector = sector;
    room.width = InRange(draw(1), 4, 6);
    room.height = InRange(draw(2), 4, 6);
    room.left = InRange(draw(3), room.sectorLeft, room.sectorLeft + kSectorExtent - room.width);
    room.top = InRange(draw(4), room.sectorTop, room.sectorTop + kSectorExtent - room.height);
    rooms.push_back(room);
  }
  random.Skip(static_cast<std::uint32_t>(kSectors + kDrawsPerRoom * static_cast<int>(rooms.size())));
}

// A row of a room's sector box: above or below the room, its top wall, a
// row of floor between side walls, its bottom wall.
enum RowKind : std::uint32_t { kOutside, kTopWall, kInner, kBottomWall };

using SectorRow = std::array<std::int32_t, kSectorExtent>;

// The six cells of a sector's row, by row kind, room width (4..6) and the
// room's left offset in the sector (0..6 - width).
constexpr auto kSectorRows = [] {
  std::array<std::array<std::array<SectorRow, 3>, 3>, 4> rows{};
  const std::int32_t ends[4][2] = {{TILE_EMPTY, TILE_EMPTY},
                                   {TILE_CORNER_NW, TILE_CORNER_NE},
                                   {TILE_WALL_W, TILE_WALL_E},
                                   {TILE_CORNER_SW, TILE_CORNER_SE}};
  const std::int32_t inner[4] = {TILE_EMPTY, TILE_WALL_N, TILE_FLOOR, TILE_WALL_S};
  for (std::size_t kind = 0; kind < 4; ++kind) {
    for (std::size_t w = 0; w < 3; ++w) {
      const std::size_t width = w + 4;
      for (std::size_t x = 0; x + width <= kSectorExtent; ++x) {
        SectorRow& row = rows[kind][w][x];
        for (std::size_t c = x; c < x + width; ++c) row[c] = inner[kind];
        row[x] = ends[kind][0];
        row[x + width - 1] = ends[kind][1];
      }
    }
  }
  return rows;
}();

// The kinds of a sector's six rows, two bits each from row 0 up, by room
// height (4..6) and the room's top offset in the sector (0..6 - height).
constexpr auto kRowKinds = [] {
  std::array<std::array<std::uint32_t, 3>, 3> kinds{};
  for (int h = 0; h < 3; ++h) {
    const int height = h + 4;
    for (int y = 0; y + height <= kSectorExtent; ++y) {
      std::uint32_t packed = 0;
      for (int r = 0; r < kSectorExtent; ++r) {
        const RowKind kind = r < y || r >= y + height ? kOutside
                             : r == y                 ? kTopWall
                             : r == y + height - 1    ? kBottomWall
                                                      : kInner;
        packed |= static_cast<std::uint32_t>(kind) << (2 * r);
      }
      kinds[static_cast<std::size_t>(h)][static_cast<std::size_t>(y)] = packed;
    }
  }
  return kinds;
}();

// Carves the room into its sector's box of six by six cells, writing every
// cell of the box: the cells around the room are empty. Six whole rows from
// tables, whatever the size, so no branch on it. Also marks the room's floor.
void CarveSectorBox(DungeonGrid& grid, DungeonRows& floor, const Room& room) {
  const auto w = static_cast<std::size_t>(room.width - 4);
  const auto x = static_cast<std::size_t>(room.left - room.sectorLeft);
  const std::uint32_t kinds =
      kRowKinds[static_cast<std::size_t>(room.height - 4)][static_cast<std::size_t>(room.top - room.sectorTop)];
  const std::uint32_t floorColumns = ((std::uint32_t{1} << (room.width - 2)) - 1) << (room.left + 1);
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)grid[room.sectorTop + kSectorExtent - 1][room.sectorLeft + kSectorExtent - 1];
  }
  for (int r = 0; r < kSectorExtent; ++r) {
    const std::uint32_t kind = (kinds >> (2 * r)) & 3u;
    std::memcpy(&grid[room.sectorTop + r][room.sectorLeft], kSectorRows[kind][w][x].data(), sizeof(SectorRow));
    floor[static_cast<std::size_t>(room.sectorTop + r)] |= kind == kInner ? floorColumns : 0u;
  }
}

}  // namespace

void DrawGuideLines(SectorGeneration& g) {
  for (int line : kGuideLines) {
    for (int r = 0; r < kDungeonSide; ++r) g.grid[r][line] = TILE_GUIDE_V;
  }
  // Horizontal lines last, so the crossings hold TILE_GUIDE_H.
  for (int line : kGuideLines) {
    for (int c = 0; c < kDungeonSide; ++c) g.grid[line][c] = TILE_GUIDE_H;
  }
}

void PlaceRooms(SectorGeneration& g) {
  // Attempts are tried on their presence draws alone; the one kept is drawn
  // again, rooms and all, from where it started.
  RandomSource random = g.random;  // in registers: room stores could alias the source
  SectorMask occupied = 0;
  for (;;) {
    const RandomSource attempt = random;
    int roomCount = 0;
    occupied = DrawnSectors(random, roomCount);
    if (!IsRejectedLayout(occupied, roomCount)) {
      random = attempt;
      break;
    }
  }
  g.rooms.clear();
  DrawRooms(g.rooms, random, occupied);
  g.random = random;
  g.floor = {};
  for (const Room& room : g.rooms) CarveSectorBox(g.grid, g.floor, room);
}

}  // namespace varnak
