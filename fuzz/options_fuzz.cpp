// The tools' readers of numbers in options: seeds, counts, floor types,
// whole numbers, count options with their bounds, the decimal transform of
// integer options and find's ranges. Each reading is held against a plain
// digit-by-digit reading of the same text: which texts are accepted, the
// value, and the words of a refusal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/find_range.h"
#include "fuzz/fuzz_input.h"
#include "tools/arguments.h"
#include "tools/decimal_option.h"

using varnak::fuzz::Require;
namespace cli = varnak::cli;

namespace {

// One input text passes unchanged through four independent checks, which share no state. For the
// expected answer, ReadDigits turns the text into a sign and a 128-bit magnitude, and Unsigned or
// Signed narrows that to the range a reader accepts. Each check then compares acceptance first and
// the value or the refusal's words after it. A mismatch ends the process through Require, so later
// checks run only when the earlier ones held.
__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

// The text read digit by digit: an optional minus sign where allowed, then
// at least one digit and nothing else. The value saturates far above 2^64.
struct Digits {
  // Stays false until the whole text has passed. Test it before the other fields: "-12x" is
  // refused yet leaves negative set and value at 12.
  bool ok = false;
  bool negative = false;
  Wide value = 0;
};

Digits ReadDigits(std::string_view text, bool signAllowed) {
  Digits d;
  if (signAllowed && !text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return d;
  constexpr Wide kCap = static_cast<Wide>(1) << 100;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return d;
    // A value below 2^100 grows to less than 2^104, so the product cannot wrap 128 bits. The loop
    // runs on after the cap is reached, so a stray character behind a very long number still
    // refuses the text.
    d.value = d.value >= kCap ? kCap : d.value * 10 + static_cast<unsigned>(ch - '0');
  }
  d.ok = true;
  return d;
}

// The unsigned reading when it fits below or at max.
std::optional<std::uint64_t> Unsigned(std::string_view text, std::uint64_t max) {
  const Digits d = ReadDigits(text, false);
  // Compared in 128 bits, before the cast: 18446744073709551616 is refused for a max of UINT64_MAX
  // instead of wrapping to 0.
  if (!d.ok || d.value > max) return std::nullopt;
  return static_cast<std::uint64_t>(d.value);
}

// The signed reading when it lies in [-max-1, max].
std::optional<std::int64_t> Signed(std::string_view text, std::uint64_t max) {
  const Digits d = ReadDigits(text, true);
  if (!d.ok) return std::nullopt;
  // With INT32_MAX, "-2147483648" is accepted and "2147483648" is not.
  const Wide limit = static_cast<Wide>(max) + (d.negative ? 1 : 0);
  if (d.value > limit) return std::nullopt;
  // Negated while still 128 bits wide, because the magnitude 2^63 of the lowest value has no
  // positive std::int64_t.
  return d.negative ? static_cast<std::int64_t>(-static_cast<SignedWide>(d.value)) : static_cast<std::int64_t>(d.value);
}

void CheckNumbers(const std::string& text) {
  const auto seed = cli::ParseSeed(text);
  const auto seedExpected = Unsigned(text, UINT32_MAX);
  Require(seed.has_value() == seedExpected.has_value() && (!seed || *seed == *seedExpected), "seed '" + text + "'");

  const auto count = cli::ParseCount(text);
  const auto countExpected = Unsigned(text, UINT64_MAX);
  Require(count.has_value() == countExpected.has_value() && (!count || *count == *countExpected),
          "count '" + text + "'");

  const auto floorType = cli::ParseFloorType(text);
  const auto floorTypeExpected = Signed(text, INT32_MAX);
  Require(floorType.has_value() == floorTypeExpected.has_value() && (!floorType || *floorType == *floorTypeExpected),
          "floor type '" + text + "'");

  const auto whole = cli::ParseDecimal(text);
  const auto wholeExpected = Signed(text, INT64_MAX);
  Require(whole.has_value() == wholeExpected.has_value() && (!whole || *whole == *wholeExpected),
          "whole number '" + text + "'");
}

// The bounds that floorgen's count options use.
struct Bounds {
  std::uint64_t lo, hi;
};
constexpr Bounds kCountBounds[] = {{0, 0xFFFFFFFFu}, {1, std::uint64_t{1} << 32}, {1, 0xFFFFFFFFu}, {1, 1000}};

void CheckCountOptions(const std::string& text) {
  for (const Bounds& bounds : kCountBounds) {
    const cli::CountOption option = cli::ReadCountOption("--count", text, bounds.lo, bounds.hi);
    const auto expected = Unsigned(text, bounds.hi);
    // Unsigned applied only the upper bound. "0" under 1 to 1000 therefore reads as 0 and is
    // turned away here, with the same message as text that is no number.
    if (expected && *expected >= bounds.lo) {
      Require(option.error.empty() && option.value == *expected, "count option '" + text + "' is read");
    } else {
      Require(option.error == "--count '" + text + "' is not a number from " + std::to_string(bounds.lo) + " to " +
                                  std::to_string(bounds.hi),
              "count option '" + text + "' is refused in one line");
    }
  }
}

void CheckDecimalTransform(const std::string& text) {
  // The transform rewrites its argument, so it gets a copy and text stays as typed for the
  // comparison. An accepted number comes back in its shortest form: "-007" as "-7", "-0" as "0".
  std::string given = text;
  const std::string problem = cli::DecimalNumber()(given);
  const auto expected = Signed(text, INT64_MAX);
  if (expected) {
    Require(problem.empty() && given == std::to_string(*expected), "decimal option '" + text + "' is handed on");
    return;
  }
  // Signed has already refused the text, so if it is well formed only its size can be at fault, as
  // with "9223372036854775808".
  const bool digits = ReadDigits(text, true).ok;
  Require(problem.find("'" + text + (digits ? "' is out of range" : "' is not a decimal number")) != std::string::npos,
          "decimal option '" + text + "' is refused with the right words: " + problem);
}

void CheckRange(const std::string& text) {
  const cli::FindRangeReading reading = cli::ReadFindRange(text);
  // The first pair of dots splits the text, so "1...5" leaves ".5" on the right and is refused.
  const std::size_t dots = text.find("..");
  const auto bound = [](std::string_view part) { return Unsigned(part, INT64_MAX); };
  std::optional<std::int64_t> lo, hi;
  bool ok = true;
  if (dots == std::string::npos) {
    const auto value = bound(text);
    ok = value.has_value();
    lo = hi = value;
  } else {
    const std::string_view left = std::string_view(text).substr(0, dots);
    const std::string_view right = std::string_view(text).substr(dots + 2);
    // One side may be left open, but ".." alone is no range.
    ok = !(left.empty() && right.empty());
    if (!left.empty()) {
      lo = bound(left);
      ok = ok && lo.has_value();
    }
    if (!right.empty()) {
      hi = bound(right);
      ok = ok && hi.has_value();
    }
  }
  if (!ok) {
    Require(reading.problem.starts_with("is not a range"), "range '" + text + "' is refused as no range");
    return;
  }
  // An empty bound here can only mean an open side, since unreadable ones have returned: "5.."
  // runs from 5 to INT64_MAX.
  const std::int64_t first = lo.value_or(0), last = hi.value_or(INT64_MAX);
  if (first > last) {
    Require(reading.problem.starts_with("is empty"), "range '" + text + "' is refused as empty");
    return;
  }
  Require(reading.problem.empty() && reading.range.lo == first && reading.range.hi == last,
          "range '" + text + "' is read");
  Require(reading.range.Holds(first) && reading.range.Holds(last), "a range holds its ends");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckNumbers(text);
  CheckCountOptions(text);
  CheckDecimalTransform(text);
  CheckRange(text);
  return 0;
}
