// The vector kernels, the generators' and the survey's, against the plain
// computations they stand for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "floor/vector/bit_count.h"
#include "floor/vector/divisibility.h"
#include "floor/vector/shift_list.h"
#include "survey/vector/code_masks.h"
#include "survey/vector/equal_words.h"
#include "survey/vector/pack_codes.h"
#include "survey/vector/row_fill.h"
#include "survey/vector/spread_rows.h"

namespace varnak {
namespace {

// The survey's kernels beside the generators'.
using namespace cli;
using namespace vector;

template <int M>
void ExpectDivisibility() {
  for (std::uint32_t v = 0; v < 0x10000; ++v) {
    ASSERT_EQ(vector::Divisibility<M>::Holds(v), v % M == 0) << M << " " << v;
  }
#if VARNAK_SSE2
  for (std::uint32_t v = 0; v < 0x10000; v += 8) {
    const __m128i values = _mm_setr_epi16(
        static_cast<short>(v), static_cast<short>(v + 1), static_cast<short>(v + 2), static_cast<short>(v + 3),
        static_cast<short>(v + 4), static_cast<short>(v + 5), static_cast<short>(v + 6), static_cast<short>(v + 7));
    alignas(16) std::array<std::uint16_t, 8> lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()), vector::Divisibility<M>::Lanes(values));
    for (std::uint32_t k = 0; k < 8; ++k) ASSERT_EQ(lanes[k] != 0, (v + k) % M == 0) << M << " " << v + k;
  }
#endif
}

TEST(VectorKernels, DivisibilityOfEveryValueBySeveralModuli) {
  ExpectDivisibility<1>();
  ExpectDivisibility<2>();
  ExpectDivisibility<3>();
  ExpectDivisibility<5>();
  ExpectDivisibility<6>();
  ExpectDivisibility<7>();
  ExpectDivisibility<8>();
  ExpectDivisibility<12>();
  ExpectDivisibility<15>();
  ExpectDivisibility<32767>();
}

TEST(VectorKernels, WordsCountedComparedAndFilledAsOneByOne) {
  std::mt19937 engine(11);
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<std::uint32_t, 24> a{};
    for (auto& w : a) w = noise() & noise();
    int ones = 0;
    for (std::uint32_t w : a) ones += CountOnes(w);
    ASSERT_EQ(CountOnesInWords(a), ones);
    std::array<std::uint32_t, 24> b = a;
    ASSERT_TRUE(WordsEqual(a, b));
    b[noise() % b.size()] ^= 1u << (noise() % 32);
    ASSERT_FALSE(WordsEqual(a, b));

    // Fill along: every open run holding a reached bit, cell by cell.
    const std::uint32_t open = noise() | noise();
    const std::uint32_t reached = open & noise() & noise() & noise();
    std::uint32_t expected = 0;
    for (int c = 0; c < 32; ++c) {
      if ((reached >> c & 1u) == 0) continue;
      for (int d = c; d < 32 && (open >> d & 1u) != 0; ++d) expected |= 1u << d;
      for (int d = c; d >= 0 && (open >> d & 1u) != 0; --d) expected |= 1u << d;
    }
    ASSERT_EQ(FillAlongRow(reached, open), expected) << reached << " " << open;
#if VARNAK_SSE2
    alignas(16) std::array<std::uint32_t, 4> lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()),
                    FillAlongRows(_mm_set1_epi32(static_cast<int>(reached)), _mm_set1_epi32(static_cast<int>(open))));
    for (std::uint32_t lane : lanes) ASSERT_EQ(lane, expected);
#endif
  }
}

TEST(VectorKernels, PackedCodesAndTheirUnion) {
  std::mt19937 engine(5);
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 64u, 225u, 576u}) {
    std::vector<std::int32_t> cells(n);
    for (auto& c : cells) c = static_cast<std::int32_t>(noise() % 64);
    if (n > 3) cells[n / 2] = 300;  // a code wider than a byte shows in the union
    std::vector<std::int8_t> bytes(n + 1, 99);
    const std::uint32_t all = PackCodesToBytes(cells, bytes.data());
    std::uint32_t expected = 0;
    for (std::size_t i = 0; i < n; ++i) {
      expected |= static_cast<std::uint32_t>(cells[i]);
      if (cells[i] < 64) {
        ASSERT_EQ(bytes[i], cells[i]) << n << " " << i;
      }
    }
    EXPECT_EQ(all, expected) << n;
    EXPECT_EQ(bytes[n], 99) << "wrote past the end, " << n;
  }
}

TEST(VectorKernels, ShiftUpToClosesTheGapFromTheFront) {
  for (int taken = 0; taken < 60; ++taken) {
    std::array<std::uint16_t, 1 + 64 + kShiftedAtOnce> list{};
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::uint16_t>(1000 + i);
    std::array<std::uint16_t, list.size()> expected = list;
    std::copy_backward(expected.begin() + 1, expected.begin() + 1 + taken, expected.begin() + 2 + taken);
    ShiftUpTo(list.data() + 1, taken);
    // The first entry leaves the list; what it holds after is left open.
    ASSERT_TRUE(std::equal(list.begin() + 2, list.end(), expected.begin() + 2)) << taken;
  }
}

// Masks of a few shapes of code set, on cells that all fit a byte (the
// packed path where there is one) and on cells that do not (code by code).
TEST(VectorKernels, CodeMasksAgreeWithTheCodesCellByCell) {
  constexpr CodeSet kRanges{{{{0, 0}, {5, 9}, {40, 41}}}};
  constexpr CodeSet kOpenEnded{{{{15, CodeSet::kAbove}}}};
  constexpr CodeSet kOne = Just(63);
  std::mt19937 engine(5);
  for (const int side : {15, 24, 32}) {
    for (const bool wide : {false, true}) {
      std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side));
      for (std::int32_t& code : cells) code = static_cast<std::int32_t>(engine() % 64);
      if (wide) cells[cells.size() / 2] = 64 + static_cast<std::int32_t>(engine() % 1000);
      const CodeMasks<32 * 32> masks(cells);
      std::array<std::array<std::uint64_t, 16>, 3> words{};
      masks.Into<kRanges, kOpenEnded, kOne>({words[0].data(), words[1].data(), words[2].data()});
      ASSERT_EQ(masks.Words(), (cells.size() + 63) / 64);
      for (std::size_t i = 0; i < masks.Words() * 64; ++i) {
        const std::int32_t code = i < cells.size() ? cells[i] : -1;
        const auto bit = [&](std::size_t set) { return (words[set][i / 64] >> (i % 64) & 1) != 0; };
        ASSERT_EQ(bit(0), i < cells.size() && In<kRanges>(code)) << side << " " << wide << " cell " << i;
        ASSERT_EQ(bit(1), i < cells.size() && code >= 15) << side << " " << wide << " cell " << i;
        ASSERT_EQ(bit(2), i < cells.size() && code == 63) << side << " " << wide << " cell " << i;
      }
    }
  }
}

// Bit rows laid out as the walks keep them: four empty rows before row 0,
// row 0 16-byte aligned, empty rows past the side.
struct TestRows {
  alignas(16) std::array<std::uint32_t, 4 + 32 + 4> words{};
  std::uint32_t* Row0() { return words.data() + 4; }
};

// One step, cell by cell: every open cell beside a reached one.
std::array<std::uint32_t, 32> OneCellStep(const std::uint32_t* open, const std::uint32_t* reached, int side) {
  std::array<std::uint32_t, 32> next{};
  for (int r = 0; r < side; ++r) {
    const std::uint32_t up = r > 0 ? reached[r - 1] : 0, down = r + 1 < side ? reached[r + 1] : 0;
    next[static_cast<std::size_t>(r)] = reached[r] | ((reached[r] << 1 | reached[r] >> 1 | up | down) & open[r]);
  }
  return next;
}

TEST(VectorKernels, SpreadRowsStepsAsOneCellAtATimeAndAlongRowsReachesTheSame) {
  std::mt19937 engine(9);
  for (const int side : {15, 24, 32}) {
    const std::uint32_t width = side == 32 ? ~0u : (1u << side) - 1;
    for (int trial = 0; trial < 300; ++trial) {
      TestRows open, reached, along;
      for (int r = 0; r < side; ++r) open.Row0()[r] = static_cast<std::uint32_t>(engine()) & width;
      const int start = static_cast<int>(engine() % static_cast<std::uint32_t>(side * side));
      open.Row0()[start / side] |= 1u << (start % side);
      reached.Row0()[start / side] = along.Row0()[start / side] = 1u << (start % side);
      const int lastGroup = (side - 1) / 4;
      // Only rows beside the last step's gains can gain: the groups from
      // the one above them to the one below, as a walk steps.
      RowRange last{start / side, start / side};
      for (;;) {
        const std::array<std::uint32_t, 40> before = reached.words;
        const auto expected = OneCellStep(open.Row0(), reached.Row0(), side);
        const int firstGroup = last.lo > 0 ? (last.lo - 1) / 4 : 0;
        const int lastGroupNow = std::min(last.hi + 1, side - 1) / 4;
        const RowRange gained = SpreadRows<false>(open.Row0(), reached.Row0(), side, firstGroup, lastGroupNow);
        last = gained;
        int lo = side, hi = -1;
        for (int r = 0; r < side; ++r) {
          ASSERT_EQ(reached.Row0()[r], expected[static_cast<std::size_t>(r)]) << side << " row " << r;
          if (expected[static_cast<std::size_t>(r)] != before[static_cast<std::size_t>(r + 4)]) {
            lo = std::min(lo, r);
            hi = std::max(hi, r);
          }
        }
        ASSERT_EQ(gained.lo, lo) << side;
        ASSERT_EQ(gained.hi, hi) << side;
        if (hi < 0) break;
      }
      while (SpreadRows<true>(open.Row0(), along.Row0(), side, 0, lastGroup).hi >= 0) {
      }
      for (int r = -4; r < side + 4; ++r) ASSERT_EQ(along.Row0()[r], reached.Row0()[r]) << side << " row " << r;
    }
  }
}

}  // namespace
}  // namespace varnak
