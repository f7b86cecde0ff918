/*
 * Reduces script values to Int and gives the kinds printable names; neither conversion reports an
 * error, so unsuitable input yields a fallback.
 */
#include "script_value.h"

#include <cmath>
#include <limits>

namespace varnak {

namespace {

std::int32_t TruncateToInt(float value) {
  // Converting an out-of-range float is undefined, so the ends are clamped.
  if (std::isnan(value)) return 0;
  // The bound is 2^31 because float cannot hold 2147483647; the next float below it, 2147483520,
  // still converts.
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ScriptValueToInt(const ScriptValue& value) {
  switch (value.type) {
    case ScriptType::kInt: return value.intValue;
    case ScriptType::kFloat: return TruncateToInt(value.floatValue);
    case ScriptType::kBool: return value.boolValue ? 1 : 0;
    case ScriptType::kNone:
    case ScriptType::kString: break;
  }
  // None, String and type numbers outside the enumeration end here.
  return 0;
}

const char* ScriptTypeName(ScriptType type) {
  switch (type) {
    case ScriptType::kNone: return "None";
    case ScriptType::kInt: return "Int";
    case ScriptType::kFloat: return "Float";
    case ScriptType::kBool: return "Bool";
    case ScriptType::kString: return "String";
  }
  return "?";
}

}  // namespace varnak
