/*
 * Checks how script values become 32-bit integers and how a native function hands them to its C++
 * callback. The conversion is tested alone first, then through Run, whose arguments arrive
 * converted to the same results. The function tests work through a NativeFunction reference, the
 * interface a caller sees, and hold Run to changing the result only when it returns true.
 */
#include "platform/script_value.h"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/native_function.h"

namespace varnak {
namespace {

// kMax has no exact float: the nearest one is 2^31, already out of range, whereas kMin is exactly
// -2^31.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Floats are cut toward zero, and those outside the 32-bit range stop at its nearer end. NaN, a
// default value and a string give 0; even "12" is not parsed.
TEST(ScriptValueToInt, EveryKindOfValue) {
  const struct {
    ScriptValue value;
    std::int32_t expected;
  } cases[] = {
      {ScriptValue::Int(-7), -7},
      {ScriptValue::Int(kMin), kMin},
      {ScriptValue::Float(3.9f), 3},
      {ScriptValue::Float(-2.5f), -2},
      {ScriptValue::Float(-0.99f), 0},
      {ScriptValue::Float(2147483520.0f), 2147483520},  // the largest float below 2^31
      {ScriptValue::Float(2147483648.0f), kMax},
      {ScriptValue::Float(-2147483648.0f), kMin},
      {ScriptValue::Float(-1e30f), kMin},
      {ScriptValue::Float(std::numeric_limits<float>::infinity()), kMax},
      {ScriptValue::Float(std::nanf("")), 0},
      {ScriptValue::Bool(true), 1},
      {ScriptValue::Bool(false), 0},
      {ScriptValue::String("12"), 0},
      {ScriptValue{}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptValueToInt(c.value), c.expected)
        << ScriptTypeName(c.value.type) << " " << c.value.floatValue << " " << c.value.intValue;
  }
}

// A static function has no object, so the tag must be null. Subtraction is used because swapped
// arguments would change its result.
std::int32_t Difference(StaticFunctionTag* tag, std::int32_t a, std::int32_t b) {
  EXPECT_EQ(tag, nullptr);
  return a - b;
}

TEST(NativeFunction2, DescribesItselfAndRunsWithConvertedArguments) {
  NativeFunction2<StaticFunctionTag, std::int32_t, std::int32_t, std::int32_t> function("Difference", "maths",
                                                                                        Difference);
  NativeFunction& native = function;
  EXPECT_STREQ(native.Name(), "Difference");
  EXPECT_STREQ(native.ClassName(), "maths");
  EXPECT_TRUE(native.IsStatic());
  EXPECT_EQ(native.ParamCount(), 2u);
  EXPECT_EQ(native.ParamType(0), ScriptType::kInt);
  EXPECT_EQ(native.ParamType(1), ScriptType::kInt);
  EXPECT_EQ(native.ResultType(), ScriptType::kInt);

  // Neither argument is an integer: 9.7 is cut to 9 and true becomes 1, so the callback returns 9
  // - 1 = 8.
  const ScriptValue args[] = {ScriptValue::Float(9.7f), ScriptValue::Bool(true)};
  ScriptValue result;
  ASSERT_TRUE(native.Run(args, 2, &result));
  EXPECT_EQ(result.type, ScriptType::kInt);
  EXPECT_EQ(result.intValue, 8);
  // One argument for two parameters is refused.
  EXPECT_FALSE(native.Run(args, 1, &result));
}

// Whatever the callback throws stays on our side: Run refuses and leaves the
// result as it was.
TEST(NativeFunction2, ThrowingCallbackIsARefusal) {
  using Function = NativeFunction2<StaticFunctionTag, std::int32_t, std::int32_t, std::int32_t>;
  // The last callback throws a plain int, which a handler for std::exception alone would let
  // through.
  const Function::Callback throwers[] = {
      [](StaticFunctionTag*, std::int32_t, std::int32_t) -> std::int32_t { throw std::bad_alloc(); },
      [](StaticFunctionTag*, std::int32_t, std::int32_t) -> std::int32_t { throw std::runtime_error("lock"); },
      [](StaticFunctionTag*, std::int32_t a, std::int32_t) -> std::int32_t { throw a; },
  };
  for (std::size_t i = 0; i < std::size(throwers); ++i) {
    SCOPED_TRACE(i);
    Function function("Throws", "maths", throwers[i]);
    NativeFunction& native = function;
    const ScriptValue args[] = {ScriptValue::Int(3), ScriptValue::Int(4)};
    // The result starts as -5, so a refused Run that cleared or overwrote it would show.
    ScriptValue result = ScriptValue::Int(-5);
    EXPECT_FALSE(native.Run(args, 2, &result));
    EXPECT_EQ(result.type, ScriptType::kInt);
    EXPECT_EQ(result.intValue, -5);
  }
}

}  // namespace
}  // namespace varnak
