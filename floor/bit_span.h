#pragma once

#include <cstdint>

namespace varnak {

// Bits first..last of a word (none when last < first): the cells first..last
// of a row or column kept as one bit per cell.
constexpr std::uint32_t Span(int first, int last) {
  return last < first ? 0u : (std::uint32_t{2} << last) - (std::uint32_t{1} << first);
}

}  // namespace varnak
