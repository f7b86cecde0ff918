/*
 * Checks in one pass whether text is well-formed XML and returns the first problem found as a
 * message, or an empty string. A cursor moves forward over a view of the text, and small helpers
 * consume markup, spaces, single characters and names from it. The main loop picks a branch by
 * what stands at the cursor and keeps the names of open elements on a stack, which must be empty
 * at the end.
 */
#include "xml_check.h"

#include <cctype>
#include <set>
#include <vector>

namespace varnak::testing {

namespace {

// The cast matters because passing a negative char to std::isalpha is undefined, and bytes above
// 127 are negative where char is signed.
bool NameStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == ':'; }
bool NameChar(char ch) {
  return NameStart(ch) || std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.';
}

// The cursor never passes the end of the text, so substr at the cursor cannot throw; near the end
// it just gives a shorter piece that fails the comparison.
class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  std::string Check() {
    bool rootSeen = false;
    std::vector<std::string> open;
    while (p_ < t_.size()) {
      if (t_[p_] != '<') {
        const std::size_t end = t_.find('<', p_);
        // With no further '<', end is npos and the huge count is clamped by substr to the rest of
        // the text.
        const std::string_view text = t_.substr(p_, end - p_);
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
          return "text outside the root element at " + std::to_string(p_);
        }
        if (auto problem = CheckText(text, "]]>"); !problem.empty()) return problem;
        p_ = end == std::string_view::npos ? t_.size() : end;
        continue;
      }
      // Must come before the tag branches, which would take the '<' and then find no name after
      // it.
      if (Skip("<?", "?>") || Skip("<!--", "-->") || Skip("<!DOCTYPE", ">")) {
        if (failed_) return "unterminated markup at " + std::to_string(p_);
        continue;
      }
      if (t_.substr(p_, 9) == "<![CDATA[") {
        if (open.empty()) return "CDATA outside the root element";
        if (!Skip("<![CDATA[", "]]>") || failed_) return "unterminated CDATA";
        continue;
      }
      if (t_.substr(p_, 2) == "</") {
        p_ += 2;
        const std::string name = Name();
        SkipSpace();
        if (name.empty() || !Eat('>')) return "bad end tag at " + std::to_string(p_);
        // Elements close in reverse order of opening: in <a><b></a> the top of the stack is b, so
        // the end tag a is refused.
        if (open.empty() || open.back() != name) return "end tag </" + name + "> does not match";
        open.pop_back();
        continue;
      }
      ++p_;
      const std::string name = Name();
      if (name.empty()) return "bad tag at " + std::to_string(p_);
      // An empty stack means the top level. The flag is needed because a closed or self-closing
      // root leaves the stack empty again, as in <a/><b/>.
      if (open.empty()) {
        if (rootSeen) return "a second root element <" + name + ">";
        rootSeen = true;
      }
      std::set<std::string> attributes;
      for (;;) {
        // Remembers whether space came before an attribute: in <a b="1"c="2"> none precedes c, so
        // it is refused. At the end of the text the name is empty, which also ends the loop.
        const bool spaced = SkipSpace();
        if (Eat('>')) {
          open.push_back(name);
          break;
        }
        if (t_.substr(p_, 2) == "/>") {
          p_ += 2;
          break;
        }
        const std::string attribute = Name();
        if (!spaced || attribute.empty()) return "bad attribute in <" + name + "> at " + std::to_string(p_);
        if (!attributes.insert(attribute).second) return "attribute " + attribute + " repeated in <" + name + ">";
        SkipSpace();
        if (!Eat('=')) return "attribute " + attribute + " without a value";
        SkipSpace();
        if (p_ >= t_.size() || (t_[p_] != '"' && t_[p_] != '\'')) return "attribute " + attribute + " not quoted";
        const char quote = t_[p_++];
        const std::size_t end = t_.find(quote, p_);
        if (end == std::string_view::npos) return "unterminated attribute " + attribute;
        if (auto problem = CheckText(t_.substr(p_, end - p_), "<"); !problem.empty()) return problem;
        p_ = end + 1;
      }
    }
    if (!open.empty()) return "element <" + open.back() + "> not closed";
    if (!rootSeen) return "no root element";
    return "";
  }

 private:
  // Character data: every & starts a complete reference; `banned` must not appear.
  static std::string CheckText(std::string_view text, std::string_view banned) {
    if (text.find(banned) != std::string_view::npos) {
      std::string message = "'";  // appended, not "'" + string: g++ 12 at -O3 warns falsely on that
      message.append(banned).append("' in character data");
      return message;
    }
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
      const std::size_t end = text.find(';', at);
      if (end == std::string_view::npos) return "unterminated reference";
      const std::string_view ref = text.substr(at + 1, end - at - 1);
      static const std::set<std::string_view> named = {"lt", "gt", "amp", "quot", "apos"};
      // Digits start at index 1 for decimal and 2 for hex, so #65 and #x1F pass, while #x fails
      // for having no digits.
      const bool numeric = ref.size() > 1 && ref[0] == '#' &&
                           ref.find_first_not_of(ref[1] == 'x' ? "0123456789abcdefABCDEF" : "0123456789",
                                                 ref[1] == 'x' ? 2 : 1) == std::string_view::npos &&
                           ref.size() > (ref[1] == 'x' ? 2u : 1u);
      if (!numeric && !named.count(ref)) return "bad reference &" + std::string(ref) + ";";
    }
    return "";
  }

  bool Skip(std::string_view open, std::string_view close) {
    if (t_.substr(p_, open.size()) != open) return false;
    const std::size_t end = t_.find(close, p_ + open.size());
    if (end == std::string_view::npos) {
      // Still returns true, since the opening matched; callers read failed_ to tell an
      // unterminated construct from a skipped one.
      failed_ = true;
      p_ = t_.size();
    } else {
      p_ = end + close.size();
    }
    return true;
  }
  bool SkipSpace() {
    const std::size_t start = p_;
    while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    return p_ > start;
  }
  bool Eat(char ch) {
    if (p_ < t_.size() && t_[p_] == ch) {
      ++p_;
      return true;
    }
    return false;
  }
  std::string Name() {
    const std::size_t start = p_;
    if (p_ < t_.size() && NameStart(t_[p_])) {
      ++p_;
      while (p_ < t_.size() && NameChar(t_[p_])) ++p_;
    }
    return std::string(t_.substr(start, p_ - start));
  }

  // Only a view, so the caller's text must outlive the reader.
  std::string_view t_;
  std::size_t p_ = 0;
  bool failed_ = false;
};

}  // namespace

std::string XmlProblem(std::string_view text) { return Reader(text).Check(); }

}  // namespace varnak::testing
