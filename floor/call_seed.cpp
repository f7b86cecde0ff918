/*
 * Turns the system clock into a seed; calls within the same second get equal seeds.
 */
#include "call_seed.h"

#include <ctime>

namespace varnak {

std::uint32_t CurrentTimeSeed() {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) & 0xFFFFFFFFu);
}

}  // namespace varnak
