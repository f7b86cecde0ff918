// The rules every floor must keep, the hall knowledge they need, and the
// cell masks and walks that read a floor for them.
#include "survey_rules.h"

#include <array>
#include <bit>
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "floor/bit_count.h"
#include "floor/clear_words.h"
#include "floor/random_source.h"
#include "gen_hall/hall_codes.h"
#include "gen_hall/hall_generation.h"

namespace varnak::cli {

namespace {

constexpr std::array<std::string_view, kSurveyRuleCount> kRuleNames = {
    "code", "guide-line", "stairs", "entrance", "connected", "corridor-neighbours", "outline", "stations", "runaway",
};

// One bit per column, a word per row; grids are at most 32 wide. Four empty
// rows before the first and rows past the side stay empty, so the walks
// below need no bounds; a walk reads rows in fours, from the four before
// the first to four past the last.
constexpr int kMaxSide = 32;
constexpr int kMaxCells = kMaxSide * kMaxSide;
struct BitRows {
  static constexpr int kBefore = 4;
  alignas(16) std::array<std::uint32_t, kBefore + kMaxSide + 4> words;  // row r is words[r + kBefore]

  BitRows() { ClearWords(words); }
  std::uint32_t& operator[](int r) { return words[static_cast<std::size_t>(r + kBefore)]; }
  std::uint32_t operator[](int r) const { return words[static_cast<std::size_t>(r + kBefore)]; }
  friend bool operator==(const BitRows& a, const BitRows& b) {
#if defined(__SSE2__)
    // In registers, not through a call to memcmp.
    __m128i differ = _mm_setzero_si128();
    [&]<std::size_t... v>(std::index_sequence<v...>) {
      ((differ = _mm_or_si128(differ, _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(a.words.data() + 4 * v)),
                                                    _mm_load_si128(reinterpret_cast<const __m128i*>(b.words.data() + 4 * v))))),
       ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(words)> / 4>());
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
#else
    return a.words == b.words;
#endif
  }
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
constexpr bool InRange(std::int32_t code) {
  if constexpr (R.lo > R.hi) {
    return false;
  } else {
    return code >= R.lo && code <= R.hi;
  }
}
template <CodeSet Set>
constexpr bool In(std::int32_t code) {
  return InRange<Set.ranges[0]>(code) | InRange<Set.ranges[1]>(code) | InRange<Set.ranges[2]>(code) |
         InRange<Set.ranges[3]>(code);
}

constexpr CodeSet Just(std::int32_t code) { return {{{{code, code}}}}; }

// One bit per cell, in grid order; `used` words hold cells.
struct CellBits {
  std::array<std::uint64_t, kMaxCells / 64> words;  // only words[0, used) are ever read
  int used = 0;

  // Bits first..first + n - 1 (n at most 32) as one word.
  std::uint32_t Span(int first, int n) const {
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
    for (int r = 0; r < side; ++r) rows[r] = Span(r * side, side);
    return rows;
  }
  template <int Side>
  BitRows RowsOf() const {
    BitRows rows;
    [&]<int... r>(std::integer_sequence<int, r...>) { ((rows[r] = Span(r * Side, Side)), ...); }(
        std::make_integer_sequence<int, Side>());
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

#if defined(__SSE2__)
// The cells one byte each, when every code is 0..63: a byte then holds the
// whole code, and signed byte compares order codes as the codes themselves.
// Sixteen cells are classified per compare.
struct PackedCells {
  alignas(16) std::array<std::int8_t, kMaxCells> bytes;  // zero from the last cell to the end of its 64
  int count = 0;
};

constexpr std::uint32_t kPackable = 63;

// Packs the cells; false when a code is outside 0..63.
bool Pack(std::span<const std::int32_t> cells, PackedCells& packed) {
  const auto n = static_cast<int>(cells.size());
  packed.count = n;
  int i = 0;
  __m128i any = _mm_setzero_si128();  // every code ORed together
  for (; i + 16 <= n; i += 16) {
    const auto* from = reinterpret_cast<const __m128i*>(cells.data() + i);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
    any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    _mm_store_si128(reinterpret_cast<__m128i*>(packed.bytes.data() + i),
                    _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
  std::uint32_t all = lanes[0] | lanes[1] | lanes[2] | lanes[3];
  for (; i < n; ++i) {
    const auto code = static_cast<std::uint32_t>(cells[static_cast<std::size_t>(i)]);
    all |= code;
    packed.bytes[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(code & kPackable);
  }
  for (int end = (n + 63) / 64 * 64; i < end; ++i) packed.bytes[static_cast<std::size_t>(i)] = 0;
  return (all & ~kPackable) == 0;
}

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
  const __m128i inside = _mm_or_si128(_mm_or_si128(InsideBytes<Set.ranges[0]>(codes), InsideBytes<Set.ranges[1]>(codes)),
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
// the processor can and every code fits a byte, one by one otherwise or when
// asked to.
class CellClasses {
 public:
  CellClasses(std::span<const std::int32_t> cells, Judging judging) : cells_(cells) {
#if defined(__SSE2__)
    packed_ = judging == Judging::kFast && Pack(cells, packedCells_);
#else
    (void)judging;
#endif
  }

  // Fills one CellBits per set, in the order of the sets.
  template <CodeSet... Sets>
  void Into(const CellBitsInto<sizeof...(Sets)>& into) const {
#if defined(__SSE2__)
    if (packed_) return PackedBitsOf<Sets...>(packedCells_, into);
#endif
    BitsOf<Sets...>(cells_, into);
  }

 private:
  std::span<const std::int32_t> cells_;
#if defined(__SSE2__)
  PackedCells packedCells_;
  bool packed_ = false;
#endif
};

// Open cells: room floor and everything standing on it, doors and corridors.
constexpr CodeSet kDungeonOpen{{{{TILE_FLOOR, TILE_FLOOR}, {TILE_DOOR_N, CodeSet::kAbove}}}};
constexpr CodeSet kHallOpen{{{{TILE_FLOOR, TILE_FLOOR}, {16, CodeSet::kAbove}}}};

// The codes each generator may leave; guide codes 1 and 2 are left to the
// guide-line rule.
constexpr CodeSet kSectorCodes{{{{0, 25}, {45, 51}}}};
constexpr CodeSet kAreaCodes{{{{0, 17}, {22, 29}, {40, 51}}}};
constexpr CodeSet kHallCodes{{{{0, 0}, {3, 11}, {16, 29}, {31, 34}}}};
constexpr CodeSet kGuideCodes{{{{TILE_GUIDE_V, TILE_GUIDE_H}}}};
// A sector corridor or bend, and the neighbours it counts as open (>= 15).
constexpr CodeSet kCorridorCodes{{{{TILE_CORRIDOR_V, TILE_BEND_NE}}}};
constexpr CodeSet kCorridorWays{{{{15, CodeSet::kAbove}}}};

// What the rules read of a floor's cells, all from one pass over them.
struct FloorCells {
  CellBits allowed, stairs, entrance, open;
  CellBits guide;                   // dungeons
  CellBits corridor, corridorWays;  // sector
  CellBits empty;                   // halls
};

FloorCells ReadCells(FloorFamily family, const CellClasses& classes) {
  FloorCells f;
  switch (family) {
    case FloorFamily::kSector:
      classes.Into<kSectorCodes, kGuideCodes, Just(TILE_STAIRS), Just(TILE_ENTRANCE), kDungeonOpen, kCorridorCodes,
                   kCorridorWays>({&f.allowed, &f.guide, &f.stairs, &f.entrance, &f.open, &f.corridor, &f.corridorWays});
      break;
    case FloorFamily::kArea:
      classes.Into<kAreaCodes, kGuideCodes, Just(TILE_STAIRS), Just(TILE_ENTRANCE), kDungeonOpen>(
          {&f.allowed, &f.guide, &f.stairs, &f.entrance, &f.open});
      break;
    case FloorFamily::kHall:
      classes.Into<kHallCodes, Just(HALL_STAIRS), Just(HALL_ENTRANCE), kHallOpen, Just(TILE_EMPTY)>(
          {&f.allowed, &f.stairs, &f.entrance, &f.open, &f.empty});
      break;
  }
  return f;
}

// Each station of floor type 2 stands exactly once.
bool EachStationOnce(const CellClasses& classes) {
  std::array<CellBits, kStationOrder.size()> bits;
  classes.Into<Just(kStationOrder[0]), Just(kStationOrder[1]), Just(kStationOrder[2]), Just(kStationOrder[3]),
               Just(kStationOrder[4]), Just(kStationOrder[5]), Just(kStationOrder[6]), Just(kStationOrder[7]),
               Just(kStationOrder[8]), Just(kStationOrder[9])>(
      {&bits[0], &bits[1], &bits[2], &bits[3], &bits[4], &bits[5], &bits[6], &bits[7], &bits[8], &bits[9]});
  return std::all_of(bits.begin(), bits.end(), [](const CellBits& b) { return b.ExactlyOne(); });
}

// The open cells of a row joined, along the row, to the reached ones (which
// are open).
std::uint32_t FillAlongRow(std::uint32_t reached, std::uint32_t open) {
  // Towards higher columns an addition does it: a reached bit carries up
  // through the open cells above it and stops past the run's end.
  const std::uint32_t up = (((open + reached) ^ open) | reached) & open;
  std::uint32_t down = reached, openDown = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    down |= openDown & (down >> shift);
    openDown &= openDown >> shift;
  }
  return up | down;
}

#if defined(__SSE2__)
// The same for four rows at once, one to a lane.
__m128i FillAlongRows(__m128i reached, __m128i open) {
  const __m128i up = _mm_and_si128(_mm_or_si128(_mm_xor_si128(_mm_add_epi32(open, reached), open), reached), open);
  __m128i down = reached, openDown = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    down = _mm_or_si128(down, _mm_and_si128(openDown, _mm_srli_epi32(down, shift)));
    openDown = _mm_and_si128(openDown, _mm_srli_epi32(openDown, shift));
  }
  return _mm_or_si128(up, down);
}
#endif

// A walk over side neighbours from one cell, a step at a time. `reached`
// holds every cell within `steps` steps of the start; rows lo..hi hold the
// cells the last step reached, so only the rows beside them can gain, and
// lo > hi once a step reaches nothing new.
class Walk {
 public:
  // Cells are grid indexes; a target of -1 is never reached.
  Walk(const BitRows& open, int side, int start, int target) : open_(open), side_(side) {
    if (target >= 0) {
      targetRow_ = target / side;
      targetBit_ = 1u << (target % side);
    }
    if (start < 0) return;
    reached_[start / side] = 1u << (start % side);
    lo_ = hi_ = start / side;
  }

  bool Done() const { return lo_ > hi_; }
  bool AtTarget() const { return (reached_[targetRow_] & targetBit_) != 0; }
  int Steps() const { return steps_; }
  const BitRows& ReachedCells() const { return reached_; }

  // The open, unreached cells beside reached ones become reached. Rows go in
  // fours, rows 4g..4g+3; every row a step reads is read before any is
  // written, so a step spreads exactly one cell. Rows past the side are
  // never open, so nothing spreads there. Along rows, a step also takes the
  // rest of every open run along a row that it reaches, and (four rows at
  // once) up and down its group of rows: no longer one cell a step, but the
  // same cells in fewer steps.
  template <bool kAlongRows = false>
  void Step() {
    const int first = lo_ > 0 ? (lo_ - 1) >> 2 : 0;
    const int last = std::min(hi_ + 1, side_ - 1) >> 2;
    int lo = kMaxSide;
    int hi = -1;
#if defined(__SSE2__)
    const auto at = [](const BitRows& rows, int g) {  // group g, rows 4g..4g+3; group -1 is empty
      return _mm_load_si128(reinterpret_cast<const __m128i*>(rows.words.data() + 4 * g + BitRows::kBefore));
    };
    // A group's rows above and below come from the groups beside it as they
    // were before this step, kept in registers: a load that straddled two
    // stores just made would wait for both.
    // One group: its new rows stored, bit i of the result set when its row i
    // gained. `before` and `row` move on to the next group.
    const auto group = [&](int g, __m128i& before, __m128i& row) {
      const __m128i after = at(reached_, g + 1);
      const __m128i above = _mm_or_si128(_mm_slli_si128(row, 4), _mm_srli_si128(before, 12));
      const __m128i below = _mm_or_si128(_mm_srli_si128(row, 4), _mm_slli_si128(after, 12));
      const __m128i spread = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(row, 1), _mm_srli_epi32(row, 1)),
                                          _mm_or_si128(above, below));
      const __m128i open = at(open_, g);
      __m128i gained = _mm_andnot_si128(row, _mm_and_si128(spread, open));
      if constexpr (kAlongRows) {
        __m128i grown = FillAlongRows(_mm_or_si128(row, gained), open);
        for (int k = 0; k < 3; ++k) {
          grown = _mm_or_si128(grown, _mm_and_si128(open, _mm_or_si128(_mm_slli_si128(grown, 4), _mm_srli_si128(grown, 4))));
        }
        gained = _mm_andnot_si128(row, FillAlongRows(grown, open));
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(reached_.words.data() + 4 * g + BitRows::kBefore), _mm_or_si128(row, gained));
      before = row;
      row = after;
      return static_cast<std::uint64_t>(~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(gained, _mm_setzero_si128()))) &
                                        0xF);
    };
    // Mostly the rows that can gain lie in three groups; then exactly three
    // are stepped, unrolled, so that no loop ends at a different place from
    // one step to the next.
    const int groups = (side_ + 3) >> 2;
    int start = first;
    std::uint64_t gainedRows = 0;  // bit i: row 4 * start + i gained
    if (last - first < 3 && groups >= 3) {
      start = std::min(first, groups - 3);
      __m128i before = at(reached_, start - 1);
      __m128i row = at(reached_, start);
      gainedRows = group(start, before, row);
      gainedRows |= group(start + 1, before, row) << 4;
      gainedRows |= group(start + 2, before, row) << 8;
    } else {
      __m128i before = at(reached_, start - 1);
      __m128i row = at(reached_, start);
      for (int g = start; g <= last; ++g) gainedRows |= group(g, before, row) << (4 * (g - start));
    }
    if (gainedRows != 0) {
      lo = 4 * start + std::countr_zero(gainedRows);
      hi = 4 * start + 63 - std::countl_zero(gainedRows);
    }
#else
    std::uint32_t above = reached_[4 * first - 1];  // as it was before this step
    for (int r = 4 * first; r < 4 * last + 4; ++r) {
      const std::uint32_t row = reached_[r];
      std::uint32_t gained = (row | (row << 1) | (row >> 1) | above | reached_[r + 1]) & open_[r] & ~row;
      if constexpr (kAlongRows) gained = FillAlongRow(row | gained, open_[r]) & ~row;
      reached_[r] = row | gained;
      above = row;
      if (gained != 0) {
        if (lo > hi) lo = r;
        hi = r;
      }
    }
#endif
    lo_ = lo;
    hi_ = hi;
    ++steps_;
  }

 private:
  const BitRows& open_;
  int side_;
  BitRows reached_;
  int lo_ = kMaxSide;
  int hi_ = -1;
  int steps_ = 0;
  int targetRow_ = 0;
  std::uint32_t targetBit_ = 0;
};

// The first open cell in grid order, or -1.
int FirstOpenCell(const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) return r * side + std::countr_zero(open[r]);
  }
  return -1;
}

// Whether every open cell can be walked to from the first one: sweeps down
// and up the rows, each row filled along itself from what touches it, until
// nothing more is reached.
bool AllConnected(const BitRows& open, int side) {
  BitRows reached;
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) {
      reached[r] = open[r] & (~open[r] + 1);  // the lowest open cell of the first open row
      break;
    }
  }
  // A row is filled again only when a neighbour has gained since its last fill.
  // The starting cell is new, so its row and both neighbours start stale.
  const std::uint64_t rows = (std::uint64_t{1} << side) - 1;
  auto around = [rows](int r) { return (std::uint64_t{7} << r >> 1) & rows; };  // rows r - 1, r, r + 1
  std::uint64_t stale = 0;
  for (int r = 0; r < side; ++r) stale |= reached[r] != 0 ? around(r) : 0;
  auto visit = [&](int r) {
    if ((stale >> r & 1u) == 0) return;
    stale &= ~(std::uint64_t{1} << r);
    const std::uint32_t row = FillAlongRow((reached[r] | reached[r - 1] | reached[r + 1]) & open[r], open[r]);
    if (row == reached[r]) return;
    reached[r] = row;
    stale |= around(r) & ~(std::uint64_t{1} << r);  // the row itself is filled
  };
  while (stale != 0) {
    for (int r = 0; r < side; ++r) visit(r);
    for (int r = side - 1; r >= 0; --r) visit(r);
  }
  return reached == open;
}

// Every corridor or bend cell has exactly two open (>= 15) side neighbours;
// the four neighbour rows are added bit by bit, all columns at once.
bool CorridorsHaveTwoWays(const BitRows& corridor, const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    const std::uint32_t up = open[r - 1], down = open[r + 1], left = open[r] << 1, right = open[r] >> 1;
    const std::uint32_t verticalOne = up ^ down, verticalTwo = up & down;
    const std::uint32_t sideOne = left ^ right, sideTwo = left & right;
    const std::uint32_t exactlyTwo =
        (verticalOne & sideOne) | (~verticalOne & ~sideOne & (verticalTwo ^ sideTwo));
    if ((corridor[r] & ~exactlyTwo) != 0) return false;
  }
  return true;
}

std::int32_t ExpectedHallCode(HallShape hall, int r, int c) {
  if (r >= hall.rows || c >= hall.columns) return TILE_EMPTY;
  const bool top = r == 0, base = r == hall.rows - 1, left = c == 0, right = c == hall.columns - 1;
  if (top) return left ? TILE_CORNER_NW : right ? TILE_CORNER_NE : TILE_WALL_N;
  if (base) return left ? TILE_CORNER_SW : right ? TILE_CORNER_SE : TILE_WALL_S;
  if (left) return HALL_WALL_W;
  if (right) return HALL_WALL_E;
  return -1;  // inside: anything open
}

// The walls and beyond cell by cell only on the top and base rows; the other
// rows by their masks of open and empty cells and their two side walls.
bool OutlineHolds(std::span<const std::int32_t> cells, const BitRows& open, const BitRows& empty, int side,
                  HallShape hall) {
  if (hall.rows > side || hall.columns > side || hall.rows < 3 || hall.columns < 3) return false;
  const std::uint32_t row = (std::uint32_t{1} << side) - 1;
  const std::uint32_t hallColumns = (std::uint32_t{1} << hall.columns) - 1;
  const std::uint32_t beyond = row & ~hallColumns;
  const std::uint32_t inside = hallColumns & ~1u & ~(std::uint32_t{1} << (hall.columns - 1));
  const auto code = [&](int r, int c) { return cells[static_cast<std::size_t>(r * side + c)]; };
  for (int r = 0; r < side; ++r) {
    if (r >= hall.rows) {
      if (empty[r] != row) return false;
      continue;
    }
    if ((empty[r] & beyond) != beyond) return false;
    if (r == 0 || r == hall.rows - 1) {
      for (int c = 0; c < hall.columns; ++c) {
        if (code(r, c) != ExpectedHallCode(hall, r, c)) return false;
      }
      continue;
    }
    if (code(r, 0) != HALL_WALL_W || code(r, hall.columns - 1) != HALL_WALL_E || (open[r] & inside) != inside) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view RuleName(SurveyRule rule) { return kRuleNames[static_cast<std::size_t>(rule)]; }

HallShape DrawnHallShape(std::uint32_t seed) {
  RandomSource random;
  random.Seed(seed);
  int rows = 15 - RandRange(random, 0, 4);
  if (RandRange(random, 0, 1) == 0) {
    rows -= rows % 2 == 0 ? 1 : 0;  // square: odd side
    return {rows, rows};
  }
  rows -= rows % 2 != 0 ? 1 : 0;  // narrow: even, three columns fewer
  return {rows, rows - 3};
}

FloorVerdict JudgeFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                        HallShape hall, Judging judging) {
  assert(side <= kMaxSide && cells.size() == static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  const CellClasses classes(cells, judging);
  const FloorCells read = ReadCells(family, classes);
  FloorVerdict verdict;
  RuleMask& broken = verdict.broken;
  if (!read.allowed.AllOf(static_cast<int>(cells.size()))) broken |= RuleBit(SurveyRule::kCode);
  if (read.guide.First() >= 0) broken |= RuleBit(SurveyRule::kGuideLine);
  if (!read.stairs.ExactlyOne()) broken |= RuleBit(SurveyRule::kStairs);
  if (!read.entrance.ExactlyOne()) broken |= RuleBit(SurveyRule::kEntrance);
  const BitRows open = read.open.Rows(side);
  const bool fast = judging == Judging::kFast;
  // Fast, one walk from the entrance (or any open cell) through the whole
  // dungeon decides the connected rule; plain, the rows are swept instead.
  const bool walkAll = fast && family != FloorFamily::kHall;
  if (family == FloorFamily::kHall) {
    if (!OutlineHolds(cells, open, read.empty.Rows(side), side, hall)) broken |= RuleBit(SurveyRule::kOutline);
    if (floorType == 2 && !EachStationOnce(classes)) broken |= RuleBit(SurveyRule::kStations);
  } else {
    if (!fast && !AllConnected(open, side)) broken |= RuleBit(SurveyRule::kConnected);
    if (family == FloorFamily::kSector && !CorridorsHaveTwoWays(read.corridor.Rows(side), read.corridorWays.Rows(side), side)) {
      broken |= RuleBit(SurveyRule::kCorridorNeighbours);
    }
  }

  FloorMeasures& measures = verdict.measures;
  measures.openCells = read.open.Count();

  // The walk from the entrance gives the steps to the stairs.
  const int from = read.entrance.First();
  const int to = from >= 0 ? read.stairs.First() : -1;
  Walk walk(open, side, from >= 0 ? from : walkAll ? FirstOpenCell(open, side) : -1, to);
  for (;;) {
    if (measures.stairsDistance < 0 && walk.AtTarget()) {
      measures.stairsDistance = walk.Steps();
      if (!walkAll) break;
    }
    if (walk.Done()) break;
    // Once the steps are counted, only where the walk gets matters.
    if (measures.stairsDistance >= 0 || to < 0) {
      walk.Step<true>();
    } else {
      walk.Step();
    }
  }
  if (walkAll && !(walk.ReachedCells() == open)) broken |= RuleBit(SurveyRule::kConnected);
  return verdict;
}

RuleMask CheckFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                    HallShape hall) {
  return JudgeFloor(family, floorType, cells, side, hall).broken;
}

FloorMeasures MeasureFloor(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  return JudgeFloor(family, 0, cells, side, {}).measures;
}

}  // namespace varnak::cli
