/*
 * Tells whether a drawn room layout must be drawn again with a count comparison and one table
 * lookup, the layout rules having been worked out at compile time for all 512 sets of nine
 * sectors.
 */
#include "sector_validity.h"

#include <array>

#include "sector_rules.h"

namespace varnak {

namespace {

// The sectors a rule lists, as a mask.
constexpr SectorMask Sectors(const std::array<int, sector_rules::kSectors>& sectors) {
  SectorMask mask = 0;
  for (int s : sectors) mask |= s != 0 ? SectorBit(s) : 0;
  return mask;
}

constexpr bool BreaksALayoutRule(SectorMask occupied) {
  for (const sector_rules::LayoutRule& rule : sector_rules::kRejectedLayouts) {
    const SectorMask full = Sectors(rule.occupied), empty = Sectors(rule.empty);
    // A side that lists nothing has mask 0 and holds for any layout; rule 10 is decided by empty =
    // 0x92 alone, sectors 2, 5 and 8.
    if ((occupied & full) == full && (occupied & empty) == 0) return true;
  }
  return false;
}

// BreaksALayoutRule for each set of occupied sectors.
constexpr auto kBrokenLayouts = [] {
  std::array<bool, 512> broken{};
  for (SectorMask occupied = 0; occupied < broken.size(); ++occupied) broken[occupied] = BreaksALayoutRule(occupied);
  return broken;
}();

}  // namespace

bool IsRejectedLayout(SectorMask occupied, int roomCount) {
  return roomCount < sector_rules::kFewestRooms || kBrokenLayouts[occupied & 511u];
}

}  // namespace varnak
