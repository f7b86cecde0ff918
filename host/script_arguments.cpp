/*
 * Turns text into typed script values, passes them to a native function and turns its result back
 * into text. ParseScriptArgument picks the type from the spelling alone, and the result owns the
 * characters of a String. CallScriptFunction checks the count first, then builds the plain value
 * array that Run reads, pointing each String at its argument's characters. Bad input to these two
 * ends in HostError, while the two 32-bit parsers return an empty optional instead.
 */
#include "script_arguments.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "call_memory.h"
#include "host_error.h"

namespace varnak::host {

namespace {

// True when the whole of text is one number of the type.
template <typename Number, typename... Base>
bool ParseWhole(std::string_view text, Number& value, Base... base) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base...);
  // Both tests are needed: from_chars succeeds on "12x" but stops at the x, so stop differs from
  // end.
  return error == std::errc{} && stop == end;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Why a number that from_chars reads as a float still is no Float: too large
// or too small in magnitude. Null when the text is no number at all.
const char* FloatRangeProblem(std::string_view text) {
  const char* end = text.data() + text.size();
  float ignored = 0.0f;
  const auto [stop, error] = std::from_chars(text.data(), end, ignored);
  if (error != std::errc::result_out_of_range || stop != end) return nullptr;
  // Out of range: the exponent says which way. A number too large even for a
  // double has a large positive exponent, one too small a large negative one.
  double wide = 0.0;
  const auto [wideStop, wideError] = std::from_chars(text.data(), end, wide);
  bool overflow = false;
  if (wideError == std::errc{} && wideStop == end) {
    // 1e39 fits a double and is above 1, so it overflowed; 1e-50 fits too but is below 1, so it
    // underflowed.
    overflow = std::fabs(wide) > 1.0;
  } else {
    const std::size_t e = text.find_first_of("eE");
    overflow = e == std::string_view::npos || e + 1 >= text.size() || text[e + 1] != '-';
  }
  return overflow ? "is too large for a Float (overflow)" : "is too close to zero for a Float (underflow)";
}

}  // namespace

ScriptArgument ParseScriptArgument(std::string_view text) {
  ScriptArgument argument;
  // Must come first: the front() calls below need at least one character.
  if (text.empty()) {
    throw HostError("an empty argument is not a script value (Int, Float, true/false, \"text\" or none)");
  }
  if (text == "true" || text == "false") {
    argument.value = ScriptValue::Bool(text == "true");
  } else if (text == "none") {
    argument.value = ScriptValue{};
  } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    // The characters between the outer quotes are kept as they stand, with no escape sequences.
    // The size test above keeps a lone quote from counting as both ends.
    argument.text = text.substr(1, text.size() - 2);
    argument.value = ScriptValue::String(nullptr);  // pointed at text when called
  } else if (IsDigits(text.front() == '-' ? text.substr(1) : text)) {
    std::int32_t value = 0;
    if (!ParseWhole(text, value)) throw HostError("'" + std::string(text) + "' is outside the Int range");
    argument.value = ScriptValue::Int(value);
  } else {
    float value = 0.0f;
    if (!ParseWhole(text, value)) {
      if (const char* why = FloatRangeProblem(text)) throw HostError("'" + std::string(text) + "' " + why);
      throw HostError("'" + std::string(text) + "' is not a script value (Int, Float, true/false, \"text\" or none)");
    }
    argument.value = ScriptValue::Float(value);
  }
  return argument;
}

std::optional<std::uint32_t> ParseHex32(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  std::uint32_t value = 0;
  // The length limit counts leading zeros, so nine digits are refused even when the value would
  // fit. A bare "0x" is empty by now.
  if (text.empty() || text.size() > 8 || text.front() == '-' || !ParseWhole(text, value, 16)) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseDecimal32(std::string_view text) {
  std::uint32_t value = 0;
  if (!IsDigits(text) || !ParseWhole(text, value)) return std::nullopt;
  return value;
}

void CheckArgumentCount(const NativeFunction& function, std::size_t count) {
  if (count != function.ParamCount()) {
    throw HostError(std::string(function.ClassName()) + "." + function.Name() + " takes " +
                    std::to_string(function.ParamCount()) + " arguments, " + std::to_string(count) + " given");
  }
}

ScriptValue CallScriptFunction(NativeFunction& function, std::span<const ScriptArgument> args) {
  CheckArgumentCount(function, args.size());
  std::vector<ScriptValue> values;
  values.reserve(args.size());
  for (const ScriptArgument& arg : args) {
    ScriptValue value = arg.value;
    // Set only now, since a pointer taken while parsing could dangle once the argument is moved or
    // copied. The caller's args must stay alive and unchanged during Run.
    if (value.type == ScriptType::kString) value.stringValue = arg.text.c_str();
    values.push_back(value);
  }
  ScriptValue result;
  bool ran = false;
  {
    const ScriptCallScope call;
    ran = function.Run(values.data(), static_cast<std::uint32_t>(values.size()), &result);
  }
  if (!ran) {
    throw HostError(std::string(function.ClassName()) + "." + function.Name() + " failed to run");
  }
  return result;
}

std::string FormatScriptValue(const ScriptValue& value) {
  std::ostringstream out;
  switch (value.type) {
    case ScriptType::kNone: out << "none"; break;
    case ScriptType::kInt: out << value.intValue; break;
    // The stream's default of six significant digits applies: 1234567 prints as 1.23457e+06, and
    // 3.0 prints as 3, which ParseScriptArgument would read as an Int.
    case ScriptType::kFloat: out << value.floatValue; break;
    case ScriptType::kBool: out << (value.boolValue ? "true" : "false"); break;
    case ScriptType::kString: out << '"' << (value.stringValue != nullptr ? value.stringValue : "") << '"'; break;
  }
  return out.str();
}

}  // namespace varnak::host
