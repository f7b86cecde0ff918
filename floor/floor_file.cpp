/*
 * Builds a floor file's text in a buffer the caller provides and hands finished text to the atomic
 * writer. The Put helpers each write at a pointer and return the place just after their text, so a
 * line is a chain of such calls. None of them checks for room: the capacity asserted on entry to
 * FormatFloorText covers them all.
 */
#include "floor_file.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstring>

namespace varnak {

namespace {

constexpr std::string_view kHead = "\r\n{\r\n\t\"intList\" : \r\n\t{\r\n\t\t\"dungeonvalue\" : \r\n\t\t[\r\n";
constexpr std::string_view kTail = "\r\n\t\t]\r\n\t}\r\n}\r\n";
constexpr std::string_view kCellIndent = "\t\t\t";
constexpr std::string_view kCellEnd = ",\r\n";

// Taking off the 17 bytes of the trailing value leaves the fixed share of the capacity, which head
// and tail must fit.
static_assert(kHead.size() + kTail.size() <= FloorTextCapacity(0) - 17);

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Eleven characters hold the widest value, the sign and ten digits of -2147483648, so the
// conversion cannot fail and its error code is not looked at.
char* PutInt(char* at, std::int32_t value) { return std::to_chars(at, at + 11, value).ptr; }

// Tile codes are small, so each cell line of a code below 100 is copied whole
// from a table: eight bytes stored, the line's own length kept.
constexpr int kTabledCodes = 100;

struct CellLine {
  std::array<char, 8> bytes{};
  std::uint8_t length = 0;
};

constexpr std::array<CellLine, kTabledCodes> MakeCellLines() {
  std::array<CellLine, kTabledCodes> lines{};
  for (int code = 0; code < kTabledCodes; ++code) {
    CellLine& line = lines[static_cast<std::size_t>(code)];
    std::size_t at = 0;
    for (char ch : kCellIndent) line.bytes[at++] = ch;
    if (code >= 10) line.bytes[at++] = static_cast<char>('0' + code / 10);
    line.bytes[at++] = static_cast<char>('0' + code % 10);
    for (char ch : kCellEnd) line.bytes[at++] = ch;
    line.length = static_cast<std::uint8_t>(at);
  }
  return lines;
}

constexpr std::array<CellLine, kTabledCodes> kCellLines = MakeCellLines();
static_assert(kCellIndent.size() + 2 + kCellEnd.size() == 8, "a two-digit cell line fills its table entry");

// One cell's line. The table's eight bytes fit: a value has room for its
// widest line, at least 11 bytes more than the tabled ones.
char* PutCell(char* at, std::int32_t code) {
  if (code >= 0 && code < kTabledCodes) {
    const CellLine& line = kCellLines[static_cast<std::size_t>(code)];
    // All eight bytes are stored whatever the length. Code 7 makes a line of seven, and its spare
    // zero byte is overwritten by whatever is put next; the trailing value follows even the last
    // cell.
    std::memcpy(at, line.bytes.data(), line.bytes.size());
    return at + line.length;
  }
  at = Put(at, kCellIndent);
  at = PutInt(at, code);
  return Put(at, kCellEnd);
}

}  // namespace

std::size_t FormatFloorText(std::span<const std::int32_t> cells, int side, std::int32_t trailing, std::span<char> out) {
  assert(out.size() >= FloorTextCapacity(side));
  char* at = Put(out.data(), kHead);
  for (int c = 0; c < side; ++c) {
    for (int r = side - 1; r >= 0; --r) {
      // Cells are stored row by row, so for side 24 the first column is read from index 552, then
      // 528, down to 0.
      at = PutCell(at, cells[static_cast<std::size_t>(r * side + c)]);
    }
  }
  at = Put(at, kCellIndent);
  at = PutInt(at, trailing);
  at = Put(at, kTail);
  return static_cast<std::size_t>(at - out.data());
}

std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing) {
  std::string out(FloorTextCapacity(side), '\0');
  // Sized for the widest values first, then cut to the length really written.
  out.resize(FormatFloorText(cells, side, trailing, out));
  return out;
}

FileWriteOutcome WriteFloorText(std::string_view text, const char* path) { return WriteFileAtomically(text, path); }

}  // namespace varnak
