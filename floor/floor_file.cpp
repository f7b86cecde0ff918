#include "floor_file.h"

#include <cassert>
#include <charconv>
#include <cstring>

namespace varnak {

namespace {

constexpr std::string_view kHead = "\r\n{\r\n\t\"intList\" : \r\n\t{\r\n\t\t\"dungeonvalue\" : \r\n\t\t[\r\n";
constexpr std::string_view kTail = "\r\n\t\t]\r\n\t}\r\n}\r\n";
constexpr std::string_view kCellIndent = "\t\t\t";
constexpr std::string_view kCellEnd = ",\r\n";

static_assert(kHead.size() + kTail.size() <= FloorTextCapacity(0) - 17);

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* PutInt(char* at, std::int32_t value) { return std::to_chars(at, at + 11, value).ptr; }

}  // namespace

std::size_t FormatFloorText(std::span<const std::int32_t> cells, int side, std::int32_t trailing, std::span<char> out) {
  assert(out.size() >= FloorTextCapacity(side));
  char* at = Put(out.data(), kHead);
  for (int c = 0; c < side; ++c) {
    for (int r = side - 1; r >= 0; --r) {
      at = Put(at, kCellIndent);
      at = PutInt(at, cells[static_cast<std::size_t>(r * side + c)]);
      at = Put(at, kCellEnd);
    }
  }
  at = Put(at, kCellIndent);
  at = PutInt(at, trailing);
  at = Put(at, kTail);
  return static_cast<std::size_t>(at - out.data());
}

std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing) {
  std::string out(FloorTextCapacity(side), '\0');
  out.resize(FormatFloorText(cells, side, trailing, out));
  return out;
}

FileWriteOutcome WriteFloorText(std::string_view text, const char* path) { return WriteFileAtomically(text, path); }

}  // namespace varnak
