#pragma once

#include <cstdint>

#include "floor/call_seed.h"

namespace varnak {

// The calendar time in whole seconds since 1970-01-01 UTC, read as 64 bits on
// every target (the 32-bit builds included), so it does not stop in 2038.
std::int64_t ClockSeconds();

// TimeSeed of the clock now.
inline std::uint32_t CurrentTimeSeed() { return TimeSeed(ClockSeconds()); }

}  // namespace varnak
