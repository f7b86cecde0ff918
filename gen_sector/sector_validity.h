#pragma once

#include <cstdint>

namespace varnak {

// Bit (k - 1) of a sector mask stands for sector k (1..sector_rules::kSectors).
using SectorMask = std::uint32_t;

constexpr SectorMask SectorBit(int sector) { return SectorMask{1} << (sector - 1); }

// True when an attempt with these occupied sectors and this many rooms breaks
// at least one validity rule and must be drawn again.
bool IsRejectedLayout(SectorMask occupied, int roomCount);

}  // namespace varnak
