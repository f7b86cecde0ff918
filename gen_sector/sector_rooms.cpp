#include <array>
#include <bit>
#include <cstring>

#include "floor/room_box.h"
#include "floor/rule_terms.h"
#include "sector_generation.h"
#include "sector_validity.h"

namespace varnak {

namespace {

using sector_rules::kMostRooms;
using sector_rules::kRoomBox;
using sector_rules::kRoomPresence;
using sector_rules::kRoomSide;
using sector_rules::kSectors;

constexpr int kDrawsPerRoom = 4;  // width, height, left, top

// The presence draw puts a room in a sector when its raw value is at most this.
constexpr int kHighestRoomDraw = kRoomPresence.HighestPassingDraw();
static_assert(kHighestRoomDraw >= 0, "room presence: some draw must give a room");

// The room sides and the offsets of a room in its sector's box that the tables below cover.
constexpr auto kSides = static_cast<std::size_t>(kRoomSide.Count());
constexpr auto kOffsets = static_cast<std::size_t>(kRoomBox - kRoomSide.lo + 1);

// The steps of 0 up to all the draws an attempt can make.
constexpr auto kAttemptSteps = [] {
  std::array<DrawStep, kSectors + kDrawsPerRoom * kMostRooms + 1> steps{};
  for (std::uint32_t k = 0; k < steps.size(); ++k) steps[k] = StepOfDraws(k);
  return steps;
}();

// All ones when the draw that left `state` puts a room in its sector
// (sector_rules::kRoomPresence), else 0. The drawn value is bits 16..30 of the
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
    // only the last sector can find the most rooms there already
    // (fast::kPlaceRoomsFits).
    std::uint32_t room = RoomMask(empty);
    if (sector == kSectors) room &= occupied == (SectorMask{1} << kMostRooms) - 1 ? 0u : ~0u;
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
void DrawRooms(FixedList<Room, kSectors>& rooms, RandomSource& random, SectorMask occupied) {
  const std::uint32_t start = random.State();
  for (SectorMask left = occupied; left != 0; left &= left - 1) {
    const int sector = std::countr_zero(left) + 1;
    // Draws made before this room's width: its sector's presence draw and all before it.
    const int before = sector + kDrawsPerRoom * static_cast<int>(rooms.size());
    const auto draw = [&](int k) {
      return DrawValue(kAttemptSteps[static_cast<std::size_t>(before + k)].Apply(start));
    };
    Room room;
    room.sectorLeft = sector_rules::SectorLeft(sector);
    room.sectorTop = sector_rules::SectorTop(sector);
    room.sector = sector;
    room.width = kRoomSide.Map(draw(1));
    room.height = kRoomSide.Map(draw(2));
    room.left = DrawRange{room.sectorLeft, room.sectorLeft + kRoomBox - room.width}.Map(draw(3));
    room.top = DrawRange{room.sectorTop, room.sectorTop + kRoomBox - room.height}.Map(draw(4));
    rooms.push_back(room);
  }
  random.Skip(static_cast<std::uint32_t>(kSectors + kDrawsPerRoom * static_cast<int>(rooms.size())));
}

// A row of a room's sector box: above or below the room, its top wall, a
// row of floor between side walls, its bottom wall.
enum RowKind : std::uint32_t { kOutside, kTopWall, kInner, kBottomWall };

using SectorRow = std::array<std::int32_t, kRoomBox>;

// The cells of a row of a sector's box, by row kind, room width (from
// kRoomSide.lo) and the room's left offset in the sector (0..kRoomBox - width).
constexpr auto kSectorRows = [] {
  std::array<std::array<std::array<SectorRow, kOffsets>, kSides>, 4> rows{};
  for (std::size_t kind = kTopWall; kind <= kBottomWall; ++kind) {
    const RoomBoxRow& cells = kRoomBoxRows[kind - kTopWall];
    for (std::size_t w = 0; w < kSides; ++w) {
      const std::size_t width = w + kRoomSide.lo;
      for (std::size_t x = 0; x + width <= kRoomBox; ++x) {
        SectorRow& row = rows[kind][w][x];
        for (std::size_t c = x; c < x + width; ++c) row[c] = cells.inner;
        row[x] = cells.left;
        row[x + width - 1] = cells.right;
      }
    }
  }
  return rows;
}();

// The kinds of a sector's box rows, two bits each from row 0 up, by room
// height (from kRoomSide.lo) and the room's top offset in the sector.
constexpr auto kRowKinds = [] {
  static_assert(2 * kRoomBox <= 32, "room box: the row kinds of a box fit one word");
  std::array<std::array<std::uint32_t, kOffsets>, kSides> kinds{};
  for (std::size_t h = 0; h < kSides; ++h) {
    const int height = static_cast<int>(h) + kRoomSide.lo;
    for (int y = 0; y + height <= kRoomBox; ++y) {
      std::uint32_t packed = 0;
      for (int r = 0; r < kRoomBox; ++r) {
        const RowKind kind = r < y || r >= y + height ? kOutside
                             : r == y                 ? kTopWall
                             : r == y + height - 1    ? kBottomWall
                                                      : kInner;
        packed |= static_cast<std::uint32_t>(kind) << (2 * r);
      }
      kinds[h][static_cast<std::size_t>(y)] = packed;
    }
  }
  return kinds;
}();

// Carves the room into its sector's box (kRoomBox cells square), writing
// every cell of the box: the cells around the room are empty. Whole rows
// from tables, whatever the size, so no branch on it. Also marks the room's floor.
void CarveSectorBox(DungeonGrid& grid, DungeonRows& floor, const Room& room) {
  const auto w = static_cast<std::size_t>(room.width - kRoomSide.lo);
  const auto x = static_cast<std::size_t>(room.left - room.sectorLeft);
  const std::uint32_t kinds = kRowKinds[static_cast<std::size_t>(room.height - kRoomSide.lo)]
                                       [static_cast<std::size_t>(room.top - room.sectorTop)];
  const std::uint32_t floorColumns = ((std::uint32_t{1} << (room.width - 2)) - 1) << (room.left + 1);
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    (void)grid[room.sectorTop + kRoomBox - 1][room.sectorLeft + kRoomBox - 1];
  }
  for (int r = 0; r < kRoomBox; ++r) {
    const std::uint32_t kind = (kinds >> (2 * r)) & 3u;
    std::memcpy(&grid[room.sectorTop + r][room.sectorLeft], kSectorRows[kind][w][x].data(), sizeof(SectorRow));
    floor[static_cast<std::size_t>(room.sectorTop + r)] |= kind == kInner ? floorColumns : 0u;
  }
}

}  // namespace

void fast::PlaceRooms(SectorGeneration& g) {
  // Attempts are tried on their presence draws alone; the one kept is drawn
  // again, rooms and all, from where it started. The source stays in
  // registers: room stores could alias it.
  g.rooms.clear();
  {
    LocalSource local(g.random);
    RandomSource& random = *local;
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
    DrawRooms(g.rooms, random, occupied);
  }
  g.floor = {};
  for (const Room& room : g.rooms) CarveSectorBox(g.grid, g.floor, room);
}

}  // namespace varnak
