#include "floor_file.h"

#include <charconv>

namespace varnak {

namespace {

constexpr std::string_view kCellIndent = "\t\t\t";

void AppendInt(std::string& out, std::int32_t value) {
  char digits[12];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

}  // namespace

std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing) {
  std::string out;
  out.reserve(cells.size() * 8 + 96);
  out += "\r\n{\r\n\t\"intList\" : \r\n\t{\r\n";
  out += "\t\t\"dungeonvalue\" : \r\n\t\t[\r\n";
  for (int c = 0; c < side; ++c) {
    for (int r = side - 1; r >= 0; --r) {
      out += kCellIndent;
      AppendInt(out, cells[static_cast<std::size_t>(r * side + c)]);
      out += ",\r\n";
    }
  }
  out += kCellIndent;
  AppendInt(out, trailing);
  out += "\r\n\t\t]\r\n\t}\r\n}\r\n";
  return out;
}

FileWriteOutcome WriteFloorText(const std::string& text, const char* path) {
  return WriteFileAtomically(text, path);
}

}  // namespace varnak
