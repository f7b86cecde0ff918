// The script's arguments on their way to a plug-in: plugin-host reads each
// as text into a script value (refusing what is none with a HostError, never
// anything else), the native function turns the two values into the two
// Ints that the plug-in's driver gets, and the hall plug-in takes the first
// as its floor type. Two lines of input are the two arguments.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "floor/call_seed.h"
#include "floor/tile_table.h"
#include "fuzz/fuzz_input.h"
#include "gen_hall/hall_driver.h"
#include "host/host_error.h"
#include "host/script_arguments.h"
#include "platform/native_function.h"
#include "shell/plugin_binding.h"
#include "tools/floor_kinds.h"

using varnak::ScriptType;
using varnak::fuzz::Require;
using varnak::host::ScriptArgument;

namespace {

// Only a HostError becomes an empty result. Any other exception passes through and ends the run as
// a failure.
std::optional<ScriptArgument> Read(std::string_view text) {
  try {
    return varnak::host::ParseScriptArgument(text);
  } catch (const varnak::host::HostError& e) {
    Require(std::string_view(e.what()).size() > 0, "a refusal says why");
    return std::nullopt;
  }
}

// What an Int parameter must see of a value.
std::int32_t ExpectedInt(const varnak::ScriptValue& value) {
  switch (value.type) {
    case ScriptType::kInt: return value.intValue;
    case ScriptType::kBool: return value.boolValue ? 1 : 0;
    // Held as a double, in which both Int limits are exact. NaN has to go first: it compares false
    // with both limits and would reach the cast, which is undefined for it. Values beyond a limit
    // are clamped to it, and the rest drop their fraction towards zero, so -2.9 gives -2.
    case ScriptType::kFloat: {
      const double f = value.floatValue;
      if (std::isnan(f)) return 0;
      if (f >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
      if (f <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(std::trunc(f));
    }
    // A String or None counts as 0.
    default: return 0;
  }
}

void CheckArgument(std::string_view text, const ScriptArgument& argument) {
  switch (argument.value.type) {
    case ScriptType::kInt: {
      // Printed and read again, an Int is itself.
      const std::string printed = varnak::host::FormatScriptValue(argument.value);
      // Values are compared, not texts, so the printed form may differ from the one that was read.
      const ScriptArgument again = varnak::host::ParseScriptArgument(printed);
      Require(again.value.type == ScriptType::kInt && again.value.intValue == argument.value.intValue,
              "Int '" + std::string(text) + "' reads back from '" + printed + "'");
      Require(text.find_first_not_of("-0123456789") == std::string_view::npos, "an Int is written in digits");
      break;
    }
    case ScriptType::kBool: Require(text == "true" || text == "false", "a Bool is true or false"); break;
    case ScriptType::kString:
      // The size test keeps a lone quote from passing as both the opening and the closing one, and
      // keeps size - 2 from wrapping. Nothing is unescaped: what stands between the outer quotes
      // is the text.
      Require(text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
                  argument.text == text.substr(1, text.size() - 2),
              "a String is the text inside its quotes");
      break;
    case ScriptType::kNone: Require(text == "none", "None is written none"); break;
    // The text of a Float is not checked here; its value is, through ExpectedInt, when the plug-in
    // call is made.
    case ScriptType::kFloat: break;
  }
}

// What Driver was last called with; called tells a call with two zeros from no call at all.
struct Seen {
  std::int32_t a = 0, b = 0;
  bool called = false;
};
// Global because Driver is a plain function and can carry no state of its own.
Seen seen;

std::int32_t Driver(varnak::StaticFunctionTag*, std::int32_t a, std::int32_t b) {
  seen = {a, b, true};
  return varnak::HallTrailingValue(a);
}

const varnak::cli::FloorKind& HallKind() {
  for (const varnak::cli::FloorKind& kind : varnak::cli::FloorKinds()) {
    if (kind.family == varnak::cli::FloorFamily::kHall) return kind;
  }
  varnak::fuzz::Fail("no hall kind");
}

void CheckPluginCall(const ScriptArgument& first, const ScriptArgument& second) {
  varnak::DungeonFunction function("DungeonMakeData3", "varnak3", Driver);
  // Cleared before each call, as the fuzzer runs many inputs in one process and an earlier call
  // must not satisfy the check below.
  seen = {};
  const std::vector<ScriptArgument> args{first, second};
  const varnak::ScriptValue result = varnak::host::CallScriptFunction(function, args);
  const std::int32_t a = ExpectedInt(first.value), b = ExpectedInt(second.value);
  Require(seen.called && seen.a == a && seen.b == b, "the driver gets the Ints of both values");
  // Added in 64 bits, where it cannot overflow, then cut to 32: 2147483647 gives -2147483648, and
  // -1 gives 0.
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>((std::int64_t{a} + 1) & 0xFFFFFFFF));
  Require(result.type == ScriptType::kInt && result.intValue == wrapped, "the result is the floor type plus one");

  // The smallest and largest times, so that the sum is tried at both ends of the range: 0xFFFFFFFF
  // with a = 1 and b = 0 must give 0.
  for (const std::uint32_t time : {0u, 0xFFFFFFFFu}) {
    const auto expected = static_cast<std::uint32_t>((std::int64_t{time} + a + b) & 0xFFFFFFFF);
    Require(varnak::DungeonCallSeed(time, a, b) == expected, "the call's seed wraps modulo 2^32");
  }

  // The hall plug-in's floor for this floor type: any Int is one.
  const varnak::cli::FinishedFloor floor = HallKind().make(varnak::DungeonCallSeed(0, a, b), a);
  Require(floor.trailing == wrapped, "the hall file ends in the floor type plus one");
  for (const std::int32_t code : floor.cells) {
    Require(varnak::FindTileCode(varnak::CodeTable::kHall, code).has_value(),
            "a hall cell holds a hall code: " + std::to_string(code));
  }
}

void CheckHexAndDecimal(std::string_view text) {
  std::string_view digits = text;
  // One prefix at most is taken off: "0x" alone leaves no digits and "0x0x1" leaves an x, so both
  // must be refused.
  if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
  const bool hex = !digits.empty() && digits.size() <= 8 &&
                   digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  const auto parsedHex = varnak::host::ParseHex32(text);
  Require(parsedHex.has_value() == hex, "hex '" + std::string(text) + "' is read exactly when it is 1 to 8 digits");
  // At most eight hex digits are left here, so std::stoul cannot go out of range and throw.
  if (parsedHex) Require(*parsedHex == std::stoul(std::string(digits), nullptr, 16), "hex value");

  const bool decimal = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  const auto parsedDecimal = varnak::host::ParseDecimal32(text);
  if (!decimal) {
    Require(!parsedDecimal, "decimal '" + std::string(text) + "' is refused");
  } else {
    // Leading zeros must not count towards the length. In a text of zeros only, the search gives
    // npos, which substr would throw on; std::min turns it into the size, leaving an empty view
    // that fits.
    const std::string_view significant = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    // Two numbers of ten digits order as text just as they do by value, so "4294967295" fits and
    // "4294967296" does not.
    const bool fits = significant.size() < 10 || (significant.size() == 10 && significant <= "4294967295");
    Require(parsedDecimal.has_value() == fits, "decimal '" + std::string(text) + "' is read when it fits");
    if (parsedDecimal) Require(*parsedDecimal == std::stoull(std::string(text)), "decimal value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  // Without a newline the whole input is the first argument and the second is "0". Any further
  // newline stays in the second text.
  const std::string_view texts[] = {input.substr(0, newline),
                                    newline == std::string_view::npos ? "0" : input.substr(newline + 1)};
  std::optional<ScriptArgument> args[2];
  for (int i = 0; i < 2; ++i) {
    // Runs on every text, also on one that is no script value.
    CheckHexAndDecimal(texts[i]);
    args[i] = Read(texts[i]);
    if (args[i]) CheckArgument(texts[i], *args[i]);
  }
  // The call needs both values, so one refused argument ends the input here.
  if (args[0] && args[1]) CheckPluginCall(*args[0], *args[1]);
  return 0;
}
