#pragma once

#include <string>
#include <vector>

namespace varnak::host {

// A console line's words, split at blanks; a double-quoted text is one word,
// quotes included, however many blanks it holds ("a b"), and \" or \\ in
// it stand for a quote or a backslash. Throws HostError for a text without
// its closing quote or one that runs on into the next word.
std::vector<std::string> ConsoleWords(const std::string& line);

}  // namespace varnak::host
