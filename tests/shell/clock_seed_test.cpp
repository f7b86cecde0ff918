#include "shell/clock_seed.h"

#include <chrono>
#include <cstdlib>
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
      {2147483647, 2147483647u},              // 2038-01-19 03:14:07, the last second of a 32-bit time_t
      {2147483648, 2147483648u},              // one second later
      {2524608000, 2524608000u},              // 2050-01-01
      {4294967295, 4294967295u},              // 2106-02-07 06:28:15
      {4294967296 + 5, 5u},                   // wraps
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
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::int64_t clock = ClockSeconds();
  EXPECT_LE(std::abs(clock - static_cast<std::int64_t>(now)), 2);
  EXPECT_LE(CurrentTimeSeed() - TimeSeed(clock), 2u);
}

}  // namespace
}  // namespace varnak
