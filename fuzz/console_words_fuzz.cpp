// plugin-host's console lines split into words: any line either splits or is
// refused with a HostError. Words are never empty and hold no blank outside
// quotes; a line without quotes splits as plain blank-separated text; and
// words written back (quoted ones with \" and \\) split into themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/console_words.h"
#include "host/host_error.h"

using varnak::fuzz::Require;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::optional<std::vector<std::string>> Split(const std::string& line) {
  try {
    return varnak::host::ConsoleWords(line);
  } catch (const varnak::host::HostError&) {
    return std::nullopt;
  }
}

// The words of a line without quotes, split at blanks.
std::vector<std::string> PlainWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (!IsBlank(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// A word as a console line writes it: a quoted word with its inner quotes
// and backslashes escaped.
std::string Written(const std::string& word) {
  if (word.size() < 2 || word.front() != '"') return word;
  std::string out = "\"";
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    if (word[i] == '"' || word[i] == '\\') out += '\\';
    out += word[i];
  }
  return out + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const auto words = Split(line);
  if (line.find('"') == std::string::npos) {
    Require(words.has_value() && *words == PlainWords(line), "a line without quotes splits at its blanks");
  }
  if (!words) return 0;
  std::string again;
  for (const std::string& word : *words) {
    Require(!word.empty(), "no word is empty");
    if (word.front() == '"') {
      Require(word.size() >= 2 && word.back() == '"', "a quoted word keeps both quotes");
    } else {
      for (const char c : word) Require(!IsBlank(c), "an unquoted word holds no blank");
    }
    again += (again.empty() ? "" : " ") + Written(word);
  }
  const auto resplit = Split(again);
  Require(resplit.has_value() && *resplit == *words, "words written back split into themselves: " + again);
  return 0;
}
