#pragma once

#include <cstdint>

#include "platform/native_function.h"
#include "shell/floor_call.h"

namespace varnak {

// The script function of a plug-in: a global function of two Ints with an Int result.
using DungeonFunction = NativeFunction2<StaticFunctionTag, std::int32_t, std::int32_t, std::int32_t>;

// What tells one plug-in from another: the names under which its script
// function is registered and the driver that a script call reaches.
struct PluginBinding {
  const char* scriptClass;
  const char* functionName;  // also the name given to the menu interface
  std::int32_t (*driver)(std::int32_t a, std::int32_t b, FloorFailureReport report);
};

// Defined once in each plug-in.
extern const PluginBinding kPluginBinding;

}  // namespace varnak
