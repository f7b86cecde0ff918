// Today's floors, frozen: every generator and hall floor type against the
// checked-in catalog of tests/data (made by scripts/make-catalog.sh).
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xxhash.h>

#include "floor/floor_file.h"
#include "test_support.h"
#include "tools/floor_hash.h"
#include "tools/floor_kinds.h"

namespace varnak {
namespace {

const std::filesystem::path kData = VARNAK_TEST_DATA;

// One catalog entry. Several entries may share a generator and differ only in floorType, so the
// file name, not the kind, identifies an entry.
struct CatalogKind {
  const char* file;  // name of the catalog files
  const char* kind;
  std::int32_t floorType;
};

constexpr CatalogKind kCatalog[] = {
    {"area", "area", 0},       {"sector", "sector", 0},   {"hall_type-1", "hall", -1}, {"hall_type0", "hall", 0},
    {"hall_type1", "hall", 1}, {"hall_type2", "hall", 2}, {"hall_type3", "hall", 3},
};

// The reference points into what FloorKinds() hands out, so that storage must outlive the call. An
// unknown name throws, which ends the test that asked for it.
const cli::FloorKind& KindNamed(std::string_view name) {
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    if (kind.name == name) return kind;
  }
  throw std::runtime_error("no generator " + std::string(name));
}

struct Line {
  std::uint32_t seed;
  std::string rest;
};

// Splits each line at its first space into a decimal seed and the untouched rest. A line whose
// seed has other characters before the space is reported and left out, so the result may be
// shorter than the file. A file that cannot be opened gives an empty list, which the caller's size
// check catches.
std::vector<Line> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<Line> lines;
  std::string text;
  while (std::getline(in, text)) {
    const std::size_t space = text.find(' ');
    std::uint32_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + space, seed);
    if (space == std::string::npos || ec != std::errc{} || end != text.data() + space) {
      ADD_FAILURE() << path << ": bad line '" << text << "'";
      continue;
    }
    lines.push_back({seed, text.substr(space + 1)});
  }
  return lines;
}

// Formats a hash through CatalogLine, so that it compares as text with the catalog. Seed 0 makes
// the line start with "0 ", the two characters cut off here.
std::string Hex(std::uint64_t hash) { return cli::CatalogLine(0, hash).substr(2); }

// "row R column C: expected E, actual A" for the first cell that differs.
std::string FirstDifference(const std::vector<std::int32_t>& expected, const std::vector<std::int32_t>& actual,
                            int side) {
  if (expected.size() != actual.size()) return "the grids differ in size";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    std::ostringstream out;
    // Cells are stored row by row: with side 24, index 50 is row 2, column 2.
    out << "first differing cell row " << i / static_cast<std::size_t>(side) << " column "
        << i % static_cast<std::size_t>(side) << ": expected " << expected[i] << ", actual " << actual[i];
    return out.str();
  }
  return "every cell the same (only the trailing value or the layout differs)";
}

// The cells of a floor file: column by column from the left, each from the
// bottom row up.
std::vector<std::int32_t> CellsOfFloorFile(const std::string& text, int side) {
  std::vector<std::int32_t> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && values.size() < static_cast<std::size_t>(side * side)) {
    // Only lines indented by three tabs can hold a cell; the rest of the layout is passed over.
    if (line.rfind("\t\t\t", 0) != 0) continue;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(line.data() + 3, line.data() + line.size(), value);
    if (ec == std::errc{} && end != line.data() + 3) values.push_back(value);
  }
  // Cells the text does not supply stay -1, so a short file still gives a full-sized grid that can
  // be compared.
  std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side), -1);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const int c = static_cast<int>(k) / side;
    // Turns the file's order into row-major order. With side 24, value 25 is the second of column
    // 1, counted from the bottom: row 22, so index 22 * 24 + 1 = 529.
    const int r = side - 1 - static_cast<int>(k) % side;
    cells[static_cast<std::size_t>(r * side + c)] = values[k];
  }
  return cells;
}

class Catalog : public ::testing::TestWithParam<CatalogKind> {};

TEST_P(Catalog, EverySeedGivesTheCataloguedFloorFile) {
  const CatalogKind& entry = GetParam();
  const cli::FloorKind& kind = KindNamed(entry.kind);
  const std::vector<Line> hashes = ReadLines(kData / (std::string(entry.file) + ".hashes"));
  const std::vector<Line> cells = ReadLines(kData / (std::string(entry.file) + ".cells"));
  // 0..99, 4294967195..4294967295 and the spread: a short file is a broken catalog.
  ASSERT_GE(hashes.size(), 2201u);
  // The two files are walked in step by index, so they need equal counts here and the same seed on
  // each line below.
  ASSERT_EQ(hashes.size(), cells.size());
  ASSERT_EQ(hashes.front().seed, 0u);
  ASSERT_TRUE(std::any_of(hashes.begin(), hashes.end(), [](const Line& l) { return l.seed == 4294967295u; }));
  int mismatches = 0;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    const std::uint32_t seed = hashes[i].seed;
    ASSERT_EQ(cells[i].seed, seed) << "line " << i + 1 << " of the cells file";
    const cli::FinishedFloor floor = kind.make(seed, entry.floorType);
    const std::string bytes = FormatFloorFile(floor.cells, floor.side, floor.trailing);
    const std::string actual = Hex(XXH3_64bits(bytes.data(), bytes.size()));
    const std::optional<std::vector<std::int32_t>> expected = cli::DecodeCells(cells[i].rest);
    ASSERT_TRUE(expected.has_value()) << "seed " << seed << ": bad cells line";
    // The cells line must itself be the floor the hash stands for.
    const std::string expectedBytes = FormatFloorFile(*expected, floor.side, floor.trailing);
    ASSERT_EQ(Hex(XXH3_64bits(expectedBytes.data(), expectedBytes.size())), hashes[i].rest)
        << "seed " << seed << ": the catalog's cells and hash disagree";
    if (actual == hashes[i].rest) continue;
    ADD_FAILURE() << entry.file << " seed " << seed << ": floor file hash " << actual << ", catalogued "
                  << hashes[i].rest << "; " << FirstDifference(*expected, floor.cells, floor.side);
    // Mismatches are recorded without ending the test, so one run shows several seeds; the tenth
    // ends it.
    if (++mismatches == 10) FAIL() << "stopping after 10 differing seeds";
  }
}

TEST_P(Catalog, WholeFloorFileMatchesByteForByte) {
  const CatalogKind& entry = GetParam();
  const cli::FloorKind& kind = KindNamed(entry.kind);
  // The closing underscore ends the entry's name: "hall_type1_" does not match a file such as
  // "hall_type10_0.floor".
  const std::string prefix = std::string(entry.file) + "_";
  int files = 0;
  for (const auto& file : std::filesystem::directory_iterator(kData)) {
    const std::string name = file.path().filename().string();
    if (file.path().extension() != ".floor" || name.rfind(prefix, 0) != 0) continue;
    if (name.find('_', prefix.size()) != std::string::npos)
      continue;  // "hall_type-1_0" is not "hall_type-1" of another
    ++files;
    // The seed is read from the file name: "area_12345.floor" gives 12345.
    const std::string seedText = file.path().stem().string().substr(prefix.size());
    std::uint32_t seed = 0;
    ASSERT_EQ(std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed).ec, std::errc{}) << name;
    const cli::FinishedFloor floor = kind.make(seed, entry.floorType);
    const std::string expected = testing::ReadFileBytes(file.path());
    const std::string actual = FormatFloorFile(floor.cells, floor.side, floor.trailing);
    // Comparing inside EXPECT_TRUE keeps two whole floor files out of the failure message, which
    // names the first differing cell instead.
    EXPECT_TRUE(actual == expected) << name << " seed " << seed << ": "
                                    << FirstDifference(CellsOfFloorFile(expected, floor.side), floor.cells, floor.side);
  }
  // Without this count, a missing floor file would let the test pass with nothing compared.
  EXPECT_EQ(files, 1) << "one whole floor file per generator and floor type";
}

// GoogleTest takes only letters, digits and underscores in these names. Replacing the minus with a
// letter, not dropping it, keeps names unique: "hall_type-1" becomes "hall_typem1", apart from
// "hall_type1".
std::string TestName(const ::testing::TestParamInfo<CatalogKind>& param) {
  std::string name = param.param.file;
  std::replace(name.begin(), name.end(), '-', 'm');
  return name;
}

INSTANTIATE_TEST_SUITE_P(AllGenerators, Catalog, ::testing::ValuesIn(kCatalog), TestName);

}  // namespace
}  // namespace varnak
