#pragma once

#include <string>
#include <string_view>

namespace varnak::testing {

// Why text is not well-formed XML (tags nested and matched, one root
// element, attributes quoted and not repeated, entity references complete),
// or an empty string when it is. Document type declarations are skipped, not
// checked.
std::string XmlProblem(std::string_view text);

}  // namespace varnak::testing
