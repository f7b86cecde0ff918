#include "sector_validity.h"

#include <array>
#include <initializer_list>

namespace varnak {

namespace {

constexpr SectorMask Sectors(std::initializer_list<int> sectors) {
  SectorMask mask = 0;
  for (int s : sectors) mask |= SectorBit(s);
  return mask;
}

// A rule holds when all of `occupied` are occupied and all of `empty` are empty.
struct LayoutRule {
  SectorMask occupied;
  SectorMask empty;
};

constexpr std::array<LayoutRule, 21> kRejectionRules = {{
    /*  1 */ {Sectors({1}), Sectors({2, 4})},
    /*  2 */ {Sectors({2}), Sectors({1, 3, 5})},
    /*  3 */ {Sectors({3}), Sectors({2, 6})},
    /*  4 */ {Sectors({4}), Sectors({1, 5, 7})},
    /*  5 */ {Sectors({5}), Sectors({2, 4, 6, 8})},
    /*  6 */ {Sectors({6}), Sectors({3, 5, 9})},
    /*  7 */ {Sectors({7}), Sectors({4, 8})},
    /*  8 */ {Sectors({8}), Sectors({5, 7, 9})},
    /*  9 */ {Sectors({9}), Sectors({6, 8})},
    /* 10 */ {0, Sectors({2, 5, 8})},
    /* 11 */ {0, Sectors({2, 5, 7})},
    /* 12 */ {0, Sectors({2, 5, 9})},
    /* 13 */ {0, Sectors({1, 5, 8})},
    /* 14 */ {0, Sectors({3, 5, 8})},
    /* 15 */ {0, Sectors({4, 5, 6})},
    /* 16 */ {0, Sectors({1, 5, 6})},
    /* 17 */ {0, Sectors({7, 5, 6})},
    /* 18 */ {0, Sectors({3, 4, 5})},
    /* 19 */ {0, Sectors({4, 5, 9})},
    /* 20 */ {Sectors({1, 2, 4, 6, 8, 9}), 0},
    /* 21 */ {Sectors({2, 3, 4, 6, 7, 8}), 0},
}};

constexpr int kMinimumRooms = 3;  // rule 22

constexpr bool BreaksALayoutRule(SectorMask occupied) {
  for (const LayoutRule& rule : kRejectionRules) {
    if ((occupied & rule.occupied) == rule.occupied && (occupied & rule.empty) == 0) return true;
  }
  return false;
}

// BreaksALayoutRule for each of the 512 sets of occupied sectors.
constexpr auto kBrokenLayouts = [] {
  std::array<bool, 512> broken{};
  for (SectorMask occupied = 0; occupied < broken.size(); ++occupied) broken[occupied] = BreaksALayoutRule(occupied);
  return broken;
}();

}  // namespace

bool IsRejectedLayout(SectorMask occupied, int roomCount) {
  return roomCount < kMinimumRooms || kBrokenLayouts[occupied & 511u];
}

}  // namespace varnak
