// A floor's cells classified by sets of codes into bit masks, one bit per
// cell or a word per row. The survey's rules and its walks read floors only
// through these masks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "floor/vector/bit_count.h"
#include "floor/vector/clear_words.h"
#include "survey/vector/code_masks.h"
#include "survey/vector/equal_words.h"
#include "survey_rules.h"

namespace varnak::cli {

// One bit per column, a word per row; grids are at most 32 wide. Rows before
// the first and past the side stay empty, so the checks of a row's
// neighbours need no bounds; the words go four to a vector when they are
// cleared and compared.
inline constexpr int kMaxSide = 32;
inline constexpr int kMaxCells = kMaxSide * kMaxSide;
struct BitRows {
  static constexpr int kBefore = 4;
  alignas(16) std::array<std::uint32_t, kBefore + kMaxSide + 4> words;  // row r is words[r + kBefore]

  BitRows() { vector::ClearWords(words); }
  std::uint32_t& operator[](int r) { return words[static_cast<std::size_t>(r + kBefore)]; }
  std::uint32_t operator[](int r) const { return words[static_cast<std::size_t>(r + kBefore)]; }
  friend bool operator==(const BitRows& a, const BitRows& b) { return WordsEqual(a.words, b.words); }
};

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
    for (int w = 0; w < used; ++w) n += vector::CountOnes(words[static_cast<std::size_t>(w)]);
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

// The cells of one floor, classified by code sets (survey/vector/code_masks.h).
class CellClasses {
 public:
  explicit CellClasses(std::span<const std::int32_t> cells) : masks_(cells) {}

  // Fills one CellBits per set, in the order of the sets.
  template <CodeSet... Sets>
  void Into(const CellBitsInto<sizeof...(Sets)>& into) const {
    MaskWordsInto<sizeof...(Sets)> words;
    for (std::size_t k = 0; k < into.size(); ++k) {
      into[k]->used = static_cast<int>(masks_.Words());
      words[k] = into[k]->words.data();
    }
    masks_.template Into<Sets...>(words);
  }

 private:
  CodeMasks<kMaxCells> masks_;
};

}  // namespace varnak::cli
