#include "shell/clock_seed.h"

#include <chrono>
#include <ctime>

#include <gtest/gtest.h>

namespace varnak {
namespace {

TEST(TimeSeed, KeepsTheLowBitsPast2038And2106) {
  const struct {
    std::int64_t seconds;
    std::uint32_t seed;
  } cases[] = {
      {0, 0u},
      {2147483647, 2147483647u},  // 2038-01-19 03:14:07, the last second of a 32-bit time_t
      {2147483648, 2147483648u},  // one second later
      {2524608000, 2524608000u},  // 2050-01-01
      {4294967295, 4294967295u},  // 2106-02-07 06:28:15
      {4294967296 + 5, 5u},       // wraps
      {-1, 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeSeed(c.seconds), c.seed) << c.seconds;
}

TEST(TimeSeed, ScriptCallSeedAfter2038) {
  EXPECT_EQ(DungeonCallSeed(TimeSeed(2524608000), 3, 4), 2524608007u);
  EXPECT_EQ(DungeonCallSeed(TimeSeed(2524608000), -2147483647 - 1, 2147483647), 2524607999u);
}

TEST(ClockSeconds, IsReadAs64BitsAndAgreesWithTheSystemClock) {
  static_assert(sizeof(ClockSeconds()) == 8);
#if !defined(_WIN32)
  // A 32-bit time_t would stop or wrap in 2038 on exactly the 32-bit builds.
  EXPECT_EQ(sizeof(std::time_t), 8u);
#endif
  // The reading lies between two readings of the system clock taken around
  // it. The C library may read the calendar time from a coarse clock that
  // lags the precise one by up to a scheduler tick, so the reading may still
  // show the second before the first precise reading.
  const auto systemSeconds = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  const std::int64_t before = systemSeconds();
  const std::int64_t clock = ClockSeconds();
  const std::int64_t after = systemSeconds();
  EXPECT_LE(before - 1, clock);
  EXPECT_LE(clock, after);
  // The seed of the clock now lies between the seeds of two readings around it
  // (counted from the first, as the seed wraps).
  const std::uint32_t first = TimeSeed(ClockSeconds());
  const std::uint32_t seed = CurrentTimeSeed();
  const std::uint32_t last = TimeSeed(ClockSeconds());
  EXPECT_LE(seed - first, last - first) << "seed " << seed << " outside [" << first << ", " << last << "]";
}

}  // namespace
}  // namespace varnak
