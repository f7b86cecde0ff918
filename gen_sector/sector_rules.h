// The rules of the sector-grid generator, each written once. The readable
// steps in gen_sector/reference/ read them as they stand; the fast steps
// derive their thresholds and tables from them at compile time, so changing
// a rule means changing one value here.
#pragma once

#include <array>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/rule_terms.h"
#include "floor/tile_codes.h"

namespace varnak::sector_rules {

// The grid is three by three sectors, numbered 1 to 9 row by row from the
// top left; a sector's first cell is kSectorSpan cells after the one before.
inline constexpr int kSectorsPerSide = 3;
inline constexpr int kSectors = kSectorsPerSide * kSectorsPerSide;
inline constexpr int kSectorSpan = 9;

// A room keeps to its sector's first kRoomBox rows and columns: its
// position is drawn from sectorLeft to sectorLeft + kRoomBox - width.
inline constexpr int kRoomBox = 6;

// Guide lines run between the sectors, this many cells after a sector's
// first row (or column).
inline constexpr int kGuideLineOffset = 7;
inline constexpr std::array<int, kSectorsPerSide - 1> kGuideLines = [] {
  std::array<int, kSectorsPerSide - 1> lines{};
  for (int k = 0; k < kSectorsPerSide - 1; ++k) lines[static_cast<std::size_t>(k)] = kSectorSpan * k + kGuideLineOffset;
  return lines;
}();

// A sector gets a room when its presence draw passes this chance.
inline constexpr RangeChance kRoomPresence = OutOf(7, 10);
// No attempt adds more rooms than the most; one with fewer than the fewest is rejected.
inline constexpr int kMostRooms = 8;
inline constexpr int kFewestRooms = 3;

// Room width and height, walls included, each drawn from this range.
inline constexpr DrawRange kRoomSide{.lo = 4, .hi = 6};

// A plain wall cell becomes the door when its draw passes this chance.
inline constexpr RangeChance kDoorChance = OutOf(5, 10);

// Guide lines are trimmed in segments of this many cells along the line.
inline constexpr int kTrimSegment = 8;

// A bend counts a neighbour as open from this code up.
inline constexpr std::int32_t kLowestBendOpening = TILE_DOOR_W;

// A corridor cell takes the first of these bends whose two sides are open,
// or keeps its straight code.
enum class Side { kNorth, kEast, kSouth, kWest };
struct Bend {
  Side first, second;
  std::int32_t code;
};
inline constexpr std::array<Bend, 4> kBends = {{
    {.first = Side::kNorth, .second = Side::kEast, .code = TILE_BEND_NE},
    {.first = Side::kNorth, .second = Side::kWest, .code = TILE_BEND_NW},
    {.first = Side::kSouth, .second = Side::kWest, .code = TILE_BEND_SW},
    {.first = Side::kSouth, .second = Side::kEast, .code = TILE_BEND_SE},
}};

// The bend for the open sides of a cell (indexed by Side), or 0 when it stays straight.
constexpr std::int32_t BendFor(const std::array<bool, 4>& open) {
  for (const Bend& bend : kBends) {
    if (open[static_cast<std::size_t>(bend.first)] && open[static_cast<std::size_t>(bend.second)]) return bend.code;
  }
  return 0;
}

// The validity rules of a room layout. A rule holds when all of its
// occupied sectors are occupied and all of its empty sectors are empty; an
// attempt for which any rule holds is drawn again.
struct LayoutRule {
  std::array<int, kSectors> occupied{};  // sector numbers, 0 where the list ends
  std::array<int, kSectors> empty{};
};

inline constexpr std::array<LayoutRule, 21> kRejectedLayouts = {{
    /*  1 */ {{1}, {2, 4}},
    /*  2 */ {{2}, {1, 3, 5}},
    /*  3 */ {{3}, {2, 6}},
    /*  4 */ {{4}, {1, 5, 7}},
    /*  5 */ {{5}, {2, 4, 6, 8}},
    /*  6 */ {{6}, {3, 5, 9}},
    /*  7 */ {{7}, {4, 8}},
    /*  8 */ {{8}, {5, 7, 9}},
    /*  9 */ {{9}, {6, 8}},
    /* 10 */ {{}, {2, 5, 8}},
    /* 11 */ {{}, {2, 5, 7}},
    /* 12 */ {{}, {2, 5, 9}},
    /* 13 */ {{}, {1, 5, 8}},
    /* 14 */ {{}, {3, 5, 8}},
    /* 15 */ {{}, {4, 5, 6}},
    /* 16 */ {{}, {1, 5, 6}},
    /* 17 */ {{}, {7, 5, 6}},
    /* 18 */ {{}, {3, 4, 5}},
    /* 19 */ {{}, {4, 5, 9}},
    /* 20 */ {{1, 2, 4, 6, 8, 9}, {}},
    /* 21 */ {{2, 3, 4, 6, 7, 8}, {}},
}};

// What follows from the rules above.

// Sector k's first row and column.
constexpr int SectorTop(int sector) { return kSectorSpan * ((sector - 1) / kSectorsPerSide); }
constexpr int SectorLeft(int sector) { return kSectorSpan * ((sector - 1) % kSectorsPerSide); }

static_assert(kRoomSide.lo >= 3, "room sides: every room has floor and a plain wall cell on each side");
static_assert(kRoomSide.hi <= kRoomBox, "room sides: a room fits its sector's box");
static_assert(kRoomBox < kGuideLineOffset && kSectorSpan - kGuideLineOffset >= 2,
              "a cell lies between every room box and the guide line, so no doorway lies on a line");
static_assert(kSectorSpan * (kSectorsPerSide - 1) + kRoomBox <= kDungeonSide,
              "the last sectors' boxes end inside the grid");

// Whether an attempt can pass: some set of occupied sectors that the
// presence chance and the most-rooms rule can draw breaks no validity rule.
constexpr bool SomeLayoutCanPass() {
  const bool roomPossible = kRoomPresence.range.lo <= kRoomPresence.passAtMost;
  const bool emptyPossible = kRoomPresence.passAtMost < kRoomPresence.range.hi;
  for (unsigned occupied = 0; occupied < (1u << kSectors); ++occupied) {
    bool drawable = true;
    int rooms = 0;
    for (int sector = 1; sector <= kSectors; ++sector) {
      const bool room = (occupied >> (sector - 1) & 1u) != 0;
      const bool full = rooms >= kMostRooms;
      if (room ? !roomPossible || full : !emptyPossible && !full) drawable = false;
      rooms += room ? 1 : 0;
    }
    if (!drawable || rooms < kFewestRooms) continue;
    bool rejected = false;
    for (const LayoutRule& rule : kRejectedLayouts) {
      bool holds = true;
      for (int s : rule.occupied) holds = holds && (s == 0 || (occupied >> (s - 1) & 1u) != 0);
      for (int s : rule.empty) holds = holds && (s == 0 || (occupied >> (s - 1) & 1u) == 0);
      rejected = rejected || holds;
    }
    if (!rejected) return true;
  }
  return false;
}

static_assert(kRoomPresence.range.lo <= kRoomPresence.range.hi,
              "room presence: the presence draw's range is not empty");
static_assert(kFewestRooms <= kMostRooms && kMostRooms <= kSectors,
              "room counts: the fewest rooms are at most the most rooms, and those at most one per sector");
static_assert(SomeLayoutCanPass(),
              "room presence, room counts and the validity rules: some layout an attempt can draw must pass, or "
              "PlaceRooms never ends");
static_assert(kDoorChance.range.lo <= kDoorChance.passAtMost,
              "door chance: some draw must open a door, or a door search never ends");

// Whether trimming segment k holds the rows (columns) where the rooms of the
// k-th sector row (column) can have doors: a segment holding the door rows
// of two sector rows, or a boundary across one's, trims the line so that
// corridors which must meet on it no longer do.
constexpr bool EachSegmentHoldsOneSectorsDoorRows() {
  for (int s = 0; s < kSectorsPerSide; ++s) {
    const int first = kSectorSpan * s + 1;
    const int last = kSectorSpan * s + kRoomBox - 2;
    if (first / kTrimSegment != s || last / kTrimSegment != s) return false;
  }
  return true;
}
static_assert(kTrimSegment >= 1 && EachSegmentHoldsOneSectorsDoorRows(),
              "trimming segment: segment k must hold the rows where the k-th sector row's rooms can have doors, "
              "or trimming cuts corridors apart");

}  // namespace varnak::sector_rules
