#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "script_value.h"

namespace varnak {

// The tag type of a global (static) native function; its pointer is always null.
struct StaticFunctionTag {};

// A native function as the script machine keeps it in its class registry.
// The plug-in builds the object in game-heap memory; the script machine reads
// its description and runs it through the virtual table. There is no virtual
// destructor: the game releases these objects as plain heap memory, and MSVC
// and MinGW would give a virtual destructor a different number of table
// slots, moving Run.
class NativeFunction {
 public:
  static constexpr std::uint32_t kMaxParams = 10;

  // Converts args (argCount of them) to the parameter types, calls the bound
  // function and stores its result. False when argCount does not match.
  virtual bool Run(const ScriptValue* args, std::uint32_t argCount, ScriptValue* result) = 0;

  const char* Name() const { return name_; }
  const char* ClassName() const { return className_; }
  bool IsStatic() const { return isStatic_; }
  std::uint32_t ParamCount() const { return paramCount_; }
  ScriptType ParamType(std::uint32_t index) const { return paramTypes_[index]; }
  ScriptType ResultType() const { return resultType_; }

  NativeFunction(const NativeFunction&) = delete;
  NativeFunction& operator=(const NativeFunction&) = delete;

 protected:
  NativeFunction(const char* name, const char* className, bool isStatic, ScriptType resultType,
                 std::uint32_t paramCount)
      : name_(name), className_(className), isStatic_(isStatic), resultType_(resultType), paramCount_(paramCount) {}
  ~NativeFunction() = default;

  void SetParamType(std::uint32_t index, ScriptType type) { paramTypes_[index] = type; }

 private:
  const char* name_;
  const char* className_;
  bool isStatic_;
  ScriptType resultType_;
  std::uint32_t paramCount_;
  std::array<ScriptType, kMaxParams> paramTypes_{};
};

// How a C++ parameter or result type meets the script language.
template <typename T>
struct ScriptTraits;

template <>
struct ScriptTraits<std::int32_t> {
  static constexpr ScriptType kType = ScriptType::kInt;
  static std::int32_t FromValue(const ScriptValue& value) { return ScriptValueToInt(value); }
  static ScriptValue ToValue(std::int32_t value) { return ScriptValue::Int(value); }
};

// A native function of two parameters. Only global functions are bound in
// this system, so the tag is StaticFunctionTag and the callback gets null.
template <typename Tag, typename Result, typename Arg1, typename Arg2>
class NativeFunction2 final : public NativeFunction {
  static_assert(std::is_same_v<Tag, StaticFunctionTag>, "only global functions are bound");

 public:
  using Callback = Result (*)(Tag* tag, Arg1 arg1, Arg2 arg2);

  NativeFunction2(const char* name, const char* className, Callback callback)
      : NativeFunction(name, className, true, ScriptTraits<Result>::kType, 2), callback_(callback) {
    SetParamType(0, ScriptTraits<Arg1>::kType);
    SetParamType(1, ScriptTraits<Arg2>::kType);
  }

  // Never throws into the script machine: a failure is a refusal.
  bool Run(const ScriptValue* args, std::uint32_t argCount, ScriptValue* result) noexcept override {
    if (argCount != ParamCount()) return false;
    try {
      const Arg1 arg1 = ScriptTraits<Arg1>::FromValue(args[0]);
      const Arg2 arg2 = ScriptTraits<Arg2>::FromValue(args[1]);
      *result = ScriptTraits<Result>::ToValue(callback_(nullptr, arg1, arg2));
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  Callback callback_;
};

}  // namespace varnak
