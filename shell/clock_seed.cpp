#include "clock_seed.h"

#include <ctime>

namespace varnak {

// A 32-bit time_t (i686 MinGW with _USE_32BIT_TIME_T, 32-bit glibc without
// _TIME_BITS=64) overflows in January 2038: the 64-bit readings avoid it.
#if defined(_WIN32)
std::int64_t ClockSeconds() { return static_cast<std::int64_t>(_time64(nullptr)); }
#else
static_assert(sizeof(std::time_t) >= 8, "build with _TIME_BITS=64 and _FILE_OFFSET_BITS=64 on 32-bit targets");
std::int64_t ClockSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
#endif

}  // namespace varnak
