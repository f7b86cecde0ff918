// The floors of a contact sheet: how many a sheet may hold and which seeds
// they have, shared by floorgen's render command and the explorer page so
// that both show the same floors for the same first seed.
#pragma once

#include <cstdint>

namespace varnak::cli {

// Floors per sheet that `render` accepts.
inline constexpr int kMaxSheet = 100;

// The seeds of a contact sheet: neighbouring seeds start with nearly the same
// draws and often give the same floor, so a sheet steps by a large odd
// number (2^32 / golden ratio), which reaches every seed before repeating and
// spreads any run of steps over the whole range: S, S+k, S+2k, ... mod 2^32.
inline constexpr std::uint32_t kSheetSeedStep = 2654435761u;

constexpr std::uint32_t SheetSeed(std::uint32_t start, int index) {
  return start + static_cast<std::uint32_t>(index) * kSheetSeedStep;
}

}  // namespace varnak::cli
