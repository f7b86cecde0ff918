// Which cells of a floor hold a code of each of several code sets, as bit
// masks of 64 cells a word (bit i of word w for cell 64w + i). Sixteen
// cells go to a compare where the target has SSE2 and every code fits a
// byte; cell by cell otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "floor/vector/target.h"
#include "survey/vector/pack_codes.h"

namespace varnak::cli {

// A set of codes as up to four ranges lo..hi; an empty range has lo > hi.
struct CodeSet {
  struct Range {
    std::int32_t lo = 1;
    std::int32_t hi = 0;
  };
  std::array<Range, 4> ranges{};

  static constexpr std::int32_t kAbove = std::numeric_limits<std::int32_t>::max();
};

// Whether the code is in the set; ranges left unused fold away.
template <CodeSet::Range R>
constexpr bool InCodeRange(std::int32_t code) {
  if constexpr (R.lo > R.hi) {
    return false;
  } else {
    return code >= R.lo && code <= R.hi;
  }
}
template <CodeSet Set>
constexpr bool In(std::int32_t code) {
  // Bitwise, so that no range's test waits on another's branch.
  return (static_cast<int>(InCodeRange<Set.ranges[0]>(code)) | static_cast<int>(InCodeRange<Set.ranges[1]>(code)) |
          static_cast<int>(InCodeRange<Set.ranges[2]>(code)) | static_cast<int>(InCodeRange<Set.ranges[3]>(code))) != 0;
}

constexpr CodeSet Just(std::int32_t code) { return {{{{code, code}}}}; }

// Where the masks go: the words of one mask per set, in the order of the
// sets, each with room for (cells + 63) / 64 words.
template <std::size_t N>
using MaskWordsInto = std::array<std::uint64_t*, N>;

// The masks cell by cell from the codes themselves, whatever they are.
template <CodeSet... Sets>
void MasksOfCodes(std::span<const std::int32_t> cells, const MaskWordsInto<sizeof...(Sets)>& into) {
  const std::size_t words = (cells.size() + 63) / 64;
  for (std::uint64_t* mask : into) {
    for (std::size_t w = 0; w < words; ++w) mask[w] = 0;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::int32_t code = cells[i];
    std::size_t k = 0;
    ((into[k++][i / 64] |= static_cast<std::uint64_t>(In<Sets>(code)) << (i % 64)), ...);
  }
}

#if VARNAK_SSE2
// The cells one byte each, when every code is 0..63: a byte then holds the
// whole code, and signed byte compares order codes as the codes themselves.
template <std::size_t kMostCells>
struct PackedCells {
  static constexpr std::uint32_t kPackable = 63;

  alignas(16) std::array<std::int8_t, (kMostCells + 63) / 64 * 64> bytes;  // zero past the last cell to its 64
  std::size_t count = 0;

  // False when a code is outside 0..kPackable.
  bool Pack(std::span<const std::int32_t> cells) {
    count = cells.size();
    // The last block of 64 cleared whole first, then the cells packed over it.
    if (count % 64 != 0) {
      const __m128i zero = _mm_setzero_si128();
      auto* last = reinterpret_cast<__m128i*>(bytes.data() + count / 64 * 64);
      for (int k = 0; k < 4; ++k) _mm_store_si128(last + k, zero);
    }
    const std::uint32_t all = PackCodesToBytes(cells, bytes.data());
    return (all & ~kPackable) == 0;
  }
};

// All ones in the byte lanes whose code is in the range.
template <CodeSet::Range R, std::int32_t kPackable>
[[gnu::always_inline]] inline __m128i InsideBytes(__m128i codes) {
  if constexpr (R.lo > R.hi || R.lo > kPackable) {
    return _mm_setzero_si128();
  } else if constexpr (R.lo == R.hi) {
    return _mm_cmpeq_epi8(codes, _mm_set1_epi8(static_cast<char>(R.lo)));
  } else {
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i notBelow = R.lo <= 0 ? ones : _mm_cmpgt_epi8(codes, _mm_set1_epi8(static_cast<char>(R.lo - 1)));
    const __m128i notAbove = R.hi >= kPackable ? ones
                                               : _mm_cmplt_epi8(codes, _mm_set1_epi8(static_cast<char>(R.hi + 1)));
    return _mm_and_si128(notBelow, notAbove);
  }
}

// Bit i set when byte lane i holds a code of the set.
template <CodeSet Set, std::int32_t kPackable>
[[gnu::always_inline]] inline std::uint64_t LanesIn(__m128i codes) {
  const __m128i inside = _mm_or_si128(
      _mm_or_si128(InsideBytes<Set.ranges[0], kPackable>(codes), InsideBytes<Set.ranges[1], kPackable>(codes)),
      _mm_or_si128(InsideBytes<Set.ranges[2], kPackable>(codes), InsideBytes<Set.ranges[3], kPackable>(codes)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(inside));
}

// The masks read off packed cells, 64 cells a word.
template <CodeSet... Sets, std::size_t kMostCells>
void MasksOfPackedCells(const PackedCells<kMostCells>& packed, const MaskWordsInto<sizeof...(Sets)>& into) {
  constexpr auto kPackable = static_cast<std::int32_t>(PackedCells<kMostCells>::kPackable);
  const std::size_t words = (packed.count + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    const auto* from = reinterpret_cast<const __m128i*>(packed.bytes.data() + w * 64);
    const __m128i a = _mm_load_si128(from), b = _mm_load_si128(from + 1);
    const __m128i c = _mm_load_si128(from + 2), d = _mm_load_si128(from + 3);
    std::size_t k = 0;
    ((into[k++][w] = LanesIn<Sets, kPackable>(a) | LanesIn<Sets, kPackable>(b) << 16 |
                     LanesIn<Sets, kPackable>(c) << 32 | LanesIn<Sets, kPackable>(d) << 48),
     ...);
  }
  // The zero bytes past the last cell are no cells.
  if (const std::size_t tail = packed.count % 64; tail != 0) {
    for (std::uint64_t* mask : into) mask[words - 1] &= (std::uint64_t{1} << tail) - 1;
  }
}
#endif

// The cells of one floor, read for masks as often as asked: packed once
// where the compares can take them, read code by code otherwise.
template <std::size_t kMostCells>
class CodeMasks {
 public:
  explicit CodeMasks(std::span<const std::int32_t> cells) : cells_(cells) {
#if VARNAK_SSE2
    packed_ = cells.size() <= kMostCells && packedCells_.Pack(cells);
#endif
  }

  // Words of each mask: (cells + 63) / 64.
  std::size_t Words() const { return (cells_.size() + 63) / 64; }

  template <CodeSet... Sets>
  void Into(const MaskWordsInto<sizeof...(Sets)>& into) const {
#if VARNAK_SSE2
    if (packed_) return MasksOfPackedCells<Sets...>(packedCells_, into);
#endif
    MasksOfCodes<Sets...>(cells_, into);
  }

 private:
  std::span<const std::int32_t> cells_;
#if VARNAK_SSE2
  PackedCells<kMostCells> packedCells_;
  bool packed_ = false;
#endif
};

}  // namespace varnak::cli
