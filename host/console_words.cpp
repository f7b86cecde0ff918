/*
 * Splits a console line in one pass from left to right, keeping a quoted text's outer quotes and
 * resolving its escapes on the way.
 */
#include "console_words.h"

#include "host_error.h"

namespace varnak::host {

std::vector<std::string> ConsoleWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i == line.size()) return words;
    std::string word;
    // A quote opens a text only at the start of a word: ab"c d" gives the words ab"c and d".
    if (line[i] == '"') {
      word += line[i++];
      while (i < line.size() && line[i] != '"') {
        // Drops the backslash before a quote or another backslash; \n keeps both characters.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i++];
      }
      if (i == line.size()) throw HostError("the text " + word + " has no closing quote");
      word += line[i++];
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        throw HostError("a quoted text must stand alone, not run on into '" + line.substr(i) + "'");
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
}

}  // namespace varnak::host
