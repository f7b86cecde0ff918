// Whole-number options of the tools' command lines read as decimal. CLI11
// reads an integer option as C does, so "010" would be eight and "0x10"
// sixteen; this transform puts the project's decimal reading first.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "tools/arguments.h"

namespace varnak::cli {

// Add to an integer option with ->transform(DecimalNumber()) before any other
// check: text that is not a decimal number is refused, and a decimal one is
// handed on without its leading zeros.
inline CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto value = ParseDecimal(text);
        if (!value) return "'" + text + "' is not a decimal number";
        text = std::to_string(*value);
        return {};
      },
      "DECIMAL", "decimal");
}

}  // namespace varnak::cli
