#pragma once

#include <cstdint>

namespace varnak {

// The kinds of value a script passes to a native function.
enum class ScriptType : std::uint32_t {
  kNone = 0,
  kInt,
  kFloat,
  kBool,
  kString,
};

// One script value as the script machine hands it over. Only the field of
// its kind is meaningful.
struct ScriptValue {
  ScriptType type = ScriptType::kNone;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  const char* stringValue = nullptr;

  static ScriptValue Int(std::int32_t value) {
    ScriptValue v;
    v.type = ScriptType::kInt;
    v.intValue = value;
    return v;
  }
  static ScriptValue Float(float value) {
    ScriptValue v;
    v.type = ScriptType::kFloat;
    v.floatValue = value;
    return v;
  }
  static ScriptValue Bool(bool value) {
    ScriptValue v;
    v.type = ScriptType::kBool;
    v.boolValue = value;
    return v;
  }
  static ScriptValue String(const char* value) {
    ScriptValue v;
    v.type = ScriptType::kString;
    v.stringValue = value;
    return v;
  }
};

// An Int parameter's view of any script value: an Int as it is, a Float
// truncated toward zero (clamped to the Int range, NaN as 0), a Bool as 0 or
// 1, anything else 0.
std::int32_t ScriptValueToInt(const ScriptValue& value);

const char* ScriptTypeName(ScriptType type);

}  // namespace varnak
