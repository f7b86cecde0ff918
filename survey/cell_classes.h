// A floor's cells classified by sets of codes into bit masks, one bit per
// cell or a word per row: sixteen cells to a compare where the processor has
// SSE2 and every code fits a byte, cell by cell otherwise. The survey's rules
// and its walks read floors only through these masks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "floor/vector/bit_count.h"
#include "floor/vector/clear_words.h"
#include "floor/vector/equal_words.h"
#include "floor/vector/target.h"
#include "survey_rules.h"

namespace varnak::cli {

// One bit per column, a word per row; grids are at most 32 wide. Four empty
// rows before the first and rows past the side stay empty, so the walks
// (row_walk.h) need no bounds; a walk reads rows in fours, from the four
// before the first to four past the last.
inline constexpr int kMaxSide = 32;
inline constexpr int kMaxCells = kMaxSide * kMaxSide;
struct BitRows {
  static constexpr int kBefore = 4;
  alignas(16) std::array<std::uint32_t, kBefore + kMaxSide + 4> words;  // row r is words[r + kBefore]

  BitRows() { ClearWords(words); }
  std::uint32_t& operator[](int r) { return words[static_cast<std::size_t>(r + kBefore)]; }
  std::uint32_t operator[](int r) const { return words[static_cast<std::size_t>(r + kBefore)]; }
  friend bool operator==(const BitRows& a, const BitRows& b) { return WordsEqual(a.words, b.words); }
};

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
  return InCodeRange<Set.ranges[0]>(code) | InCodeRange<Set.ranges[1]>(code) | InCodeRange<Set.ranges[2]>(code) |
         InCodeRange<Set.ranges[3]>(code);
}

constexpr CodeSet Just(std::int32_t code) { return {{{{code, code}}}}; }

// One bit per cell, in grid order; `used` words hold cells.
struct CellBits {
  std::array<std::uint64_t, kMaxCells / 64> words;  // only words[0, used) are ever read
  int used = 0;

  // Bits first..first + n - 1 (n at most 32) as one word.
  std::uint32_t BitsAt(int first, int n) const {
    const auto w = static_cast<std::size_t>(first / 64);
    const int shift = first % 64;
    std::uint64_t bits = words[w] >> shift;
    if (shift + n > 64) bits |= words[w + 1] << (64 - shift);
    return static_cast<std::uint32_t>(bits & ((std::uint64_t{1} << n) - 1));
  }
  BitRows Rows(int side) const {
    // The generators' two sides get a form whose words and shifts are all
    // constants.
    if (side == 24) return RowsOf<24>();
    if (side == 15) return RowsOf<15>();
    BitRows rows;
    for (int r = 0; r < side; ++r) rows[r] = BitsAt(r * side, side);
    return rows;
  }
  template <int Side>
  BitRows RowsOf() const {
    BitRows rows;
    [&]<int... r>(std::integer_sequence<int, r...>) { ((rows[r] = BitsAt(r * Side, Side)), ...); }
    (std::make_integer_sequence<int, Side>());
    return rows;
  }
  int Count() const {
    int n = 0;
    for (int w = 0; w < used; ++w) n += CountOnes(words[static_cast<std::size_t>(w)]);
    return n;
  }
  bool ExactlyOne() const {
    int w = 0;
    while (w < used && words[static_cast<std::size_t>(w)] == 0) ++w;
    if (w == used) return false;
    const std::uint64_t word = words[static_cast<std::size_t>(w)];
    if ((word & (word - 1)) != 0) return false;
    while (++w < used) {
      if (words[static_cast<std::size_t>(w)] != 0) return false;
    }
    return true;
  }
  // Whether all of the first n bits are set.
  bool AllOf(int n) const {
    for (int w = 0; w < n / 64; ++w) {
      if (words[static_cast<std::size_t>(w)] != ~std::uint64_t{0}) return false;
    }
    const int tail = n % 64;
    return tail == 0 || words[static_cast<std::size_t>(n / 64)] == (std::uint64_t{1} << tail) - 1;
  }
  // The index of the first set bit, or -1.
  int First() const {
    for (int w = 0; w < used; ++w) {
      const std::uint64_t word = words[static_cast<std::size_t>(w)];
      if (word != 0) return w * 64 + std::countr_zero(word);
    }
    return -1;
  }
};

// Where the bits of several code sets go, in the order of the sets.
template <std::size_t N>
using CellBitsInto = std::array<CellBits*, N>;

// The bits cell by cell from the codes themselves, whatever they are.
template <CodeSet... Sets>
void BitsOf(std::span<const std::int32_t> cells, const CellBitsInto<sizeof...(Sets)>& into) {
  const int used = static_cast<int>((cells.size() + 63) / 64);
  for (CellBits* b : into) *b = CellBits{{}, used};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::int32_t code = cells[i];
    std::size_t k = 0;
    ((into[k++]->words[i / 64] |= static_cast<std::uint64_t>(In<Sets>(code)) << (i % 64)), ...);
  }
}

#if VARNAK_SSE2
// The cells one byte each, when every code is 0..63: a byte then holds the
// whole code, and signed byte compares order codes as the codes themselves.
// Sixteen cells are classified per compare.
struct PackedCells {
  alignas(16) std::array<std::int8_t, kMaxCells> bytes;  // zero from the last cell to the end of its 64
  int count = 0;
};

inline constexpr std::uint32_t kPackable = 63;

// Packs the cells; false when a code is outside 0..63.
bool Pack(std::span<const std::int32_t> cells, PackedCells& packed);

// All ones in the byte lanes whose code is in the range.
template <CodeSet::Range R>
[[gnu::always_inline]] inline __m128i InsideBytes(__m128i codes) {
  if constexpr (R.lo > R.hi || R.lo > static_cast<std::int32_t>(kPackable)) {
    return _mm_setzero_si128();
  } else if constexpr (R.lo == R.hi) {
    return _mm_cmpeq_epi8(codes, _mm_set1_epi8(static_cast<char>(R.lo)));
  } else {
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i notBelow = R.lo <= 0 ? ones : _mm_cmpgt_epi8(codes, _mm_set1_epi8(static_cast<char>(R.lo - 1)));
    const __m128i notAbove = R.hi >= static_cast<std::int32_t>(kPackable)
                                 ? ones
                                 : _mm_cmplt_epi8(codes, _mm_set1_epi8(static_cast<char>(R.hi + 1)));
    return _mm_and_si128(notBelow, notAbove);
  }
}

// Bit i set when byte lane i holds a code of the set.
template <CodeSet Set>
[[gnu::always_inline]] inline std::uint64_t LanesIn(__m128i codes) {
  const __m128i inside =
      _mm_or_si128(_mm_or_si128(InsideBytes<Set.ranges[0]>(codes), InsideBytes<Set.ranges[1]>(codes)),
                   _mm_or_si128(InsideBytes<Set.ranges[2]>(codes), InsideBytes<Set.ranges[3]>(codes)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(inside));
}

// Which cells hold a code of each set, read off the packed cells, 64 cells a
// word.
template <CodeSet... Sets>
void PackedBitsOf(const PackedCells& packed, const CellBitsInto<sizeof...(Sets)>& into) {
  const int used = (packed.count + 63) / 64;
  for (CellBits* b : into) b->used = used;
  for (int w = 0; w < used; ++w) {
    const auto* from = reinterpret_cast<const __m128i*>(packed.bytes.data() + w * 64);
    const __m128i a = _mm_load_si128(from), b = _mm_load_si128(from + 1);
    const __m128i c = _mm_load_si128(from + 2), d = _mm_load_si128(from + 3);
    std::size_t k = 0;
    ((into[k++]->words[static_cast<std::size_t>(w)] = LanesIn<Sets>(a) | LanesIn<Sets>(b) << 16 |
                                                      LanesIn<Sets>(c) << 32 | LanesIn<Sets>(d) << 48),
     ...);
  }
  // The zero bytes past the last cell are no cells.
  if (const int tail = packed.count % 64; tail != 0) {
    for (CellBits* b : into) b->words[static_cast<std::size_t>(used - 1)] &= (std::uint64_t{1} << tail) - 1;
  }
}
#endif

// The cells of one floor, classified by code sets: sixteen at a time when
// the processor can and every code fits a byte, one by one otherwise.
class CellClasses {
 public:
  explicit CellClasses(std::span<const std::int32_t> cells) : cells_(cells) {
#if VARNAK_SSE2
    packed_ = Pack(cells, packedCells_);
#endif
  }

  // Fills one CellBits per set, in the order of the sets.
  template <CodeSet... Sets>
  void Into(const CellBitsInto<sizeof...(Sets)>& into) const {
#if VARNAK_SSE2
    if (packed_) return PackedBitsOf<Sets...>(packedCells_, into);
#endif
    BitsOf<Sets...>(cells_, into);
  }

 private:
  std::span<const std::int32_t> cells_;
#if VARNAK_SSE2
  PackedCells packedCells_;
  bool packed_ = false;
#endif
};

}  // namespace varnak::cli
