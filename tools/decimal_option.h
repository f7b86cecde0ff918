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
        if (!value) {
          // Digits past what any option takes are out of range, not a typo.
          const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
          const bool digits = text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
          return "'" + text + (digits ? "' is out of range" : "' is not a decimal number");
        }
        text = std::to_string(*value);
        return {};
      },
      "DECIMAL", "decimal");
}

}  // namespace varnak::cli
