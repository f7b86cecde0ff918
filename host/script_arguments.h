#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_function.h"

namespace varnak::host {

// A script value written as text: an Int (3, -7), a Float (3.9, -2.5, 1e3,
// nan), a Bool (true, false), a String in double quotes ("text") or None
// (none). Throws HostError for anything else.
struct ScriptArgument {
  ScriptValue value;
  std::string text;  // the characters of a String
};
ScriptArgument ParseScriptArgument(std::string_view text);

// Hexadecimal, with or without 0x, at most eight digits.
std::optional<std::uint32_t> ParseHex32(std::string_view text);
// Decimal digits, 0..4294967295.
std::optional<std::uint32_t> ParseDecimal32(std::string_view text);

// Throws HostError unless function takes count arguments.
void CheckArgumentCount(const NativeFunction& function, std::size_t count);

// Runs one script call of function with args, as the script machine does.
// Throws HostError when the argument count is wrong or the run fails.
ScriptValue CallScriptFunction(NativeFunction& function, std::span<const ScriptArgument> args);

// "Int", "-7", "2.5", "true", "\"text\"": a result as the host prints it.
std::string FormatScriptValue(const ScriptValue& value);

}  // namespace varnak::host
