// floorgen find and hash, and the survey's repeated floors, bare halls and
// hall outline changes, checked against what the survey's lines files say
// about the same seeds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "test_support.h"
#include "usage_error.h"

namespace varnak {
namespace {

using testing::ChildResult;

// The child shares the test's working folder, so a relative name in args, such as cells.txt, is
// the file the test reads afterwards.
ChildResult Floorgen(const std::vector<std::string>& args) {
  return testing::RunChild(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args));
}

// A final line break adds no empty line and empty text gives no lines, so the size of the result
// is the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Works on its own copy of args, so one range can be extended into both a survey and a find
// command over the same seeds.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// What a cells line tells about a floor, worked out here from the cells alone.
struct CellFacts {
  std::uint32_t seed = 0;
  int openCells = 0;
  // Stays -1 when no open path leads from the entrance to the stairs.
  int stairsDistance = -1;
  bool bare = true;           // halls: no 18, 19 or 20
  int rows = 0, columns = 0;  // halls: the outline's size
};

// Digits give 0 to 9, capitals 10 to 35 and small letters 36 to 61: 'C' is 12, 'G' is 16, 'X' is
// 33 and 'o' is 50.
int Code(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return c - 'a' + 36;
}

// Takes a line of a seed, a space and one character per cell, row after row. The line must hold
// both the entrance and the stairs code, since their positions are used as indexes below.
CellFacts FactsOf(const std::string& line, bool hall) {
  CellFacts f;
  const std::size_t space = line.find(' ');
  f.seed = static_cast<std::uint32_t>(std::stoul(line.substr(0, space)));
  const std::string cells = line.substr(space + 1);
  const int side = hall ? 15 : 24;
  // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns one. The sizes are 15 * 15 = 225 cells for a hall and 24 * 24 = 576 for
  // the others.
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(side * side)) << line.substr(0, 20);
  const int stairs = hall ? 33 : 50, entrance = hall ? 34 : 51, firstObject = hall ? 16 : 12;
  std::vector<bool> open(cells.size());
  int from = -1, to = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int code = Code(cells[i]);
    // Code 3 and the codes from firstObject up can be walked on. Entrance and stairs are above
    // firstObject on both kinds of floor, so the search can start on one and end on the other.
    open[i] = code == 3 || code >= firstObject;
    f.openCells += open[i] ? 1 : 0;
    if (code == entrance) from = static_cast<int>(i);
    if (code == stairs) to = static_cast<int>(i);
    if (hall && code >= 18 && code <= 20) f.bare = false;
  }
  // Measures from the corner cell, down column 0 and along row 0, up to the first '0' or the edge.
  // Twelve other codes down the column and nine along the row give 12x9.
  if (hall) {
    while (f.rows < side && cells[static_cast<std::size_t>(f.rows * side)] != '0') ++f.rows;
    while (f.columns < side && cells[static_cast<std::size_t>(f.columns)] != '0') ++f.columns;
  }
  // Steps between side neighbours over open cells.
  std::vector<int> distance(cells.size(), -1);
  // A breadth-first search: cells leave the queue in order of distance, so the first distance a
  // cell gets is its shortest, and a value of 0 or more also marks it as visited.
  std::queue<int> next;
  distance[static_cast<std::size_t>(from)] = 0;
  next.push(from);
  while (!next.empty()) {
    const int at = next.front();
    next.pop();
    const int r = at / side, c = at % side;
    const std::pair<int, int> steps[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& [nr, nc] : steps) {
      // Row and column are checked before they are joined into an index. With side 24, the step
      // right from row 2, column 23 would give 2 * 24 + 24 = 72, which is row 3, column 0.
      if (nr < 0 || nc < 0 || nr >= side || nc >= side) continue;
      const auto n = static_cast<std::size_t>(nr * side + nc);
      if (!open[n] || distance[n] >= 0) continue;
      distance[n] = distance[static_cast<std::size_t>(at)] + 1;
      next.push(static_cast<int>(n));
    }
  }
  f.stairsDistance = distance[static_cast<std::size_t>(to)];
  return f;
}

// Overwrites cells.txt on each call and returns the facts in the order of its lines, which callers
// compare with the order find prints.
std::vector<CellFacts> SurveyedCells(const std::vector<std::string>& range, bool hall) {
  const ChildResult run = Floorgen(With(With({"survey"}, range), {"--cells", "cells.txt"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<CellFacts> facts;
  for (const std::string& line : Lines(testing::ReadFileBytes("cells.txt"))) facts.push_back(FactsOf(line, hall));
  return facts;
}

// The value of "key=" in a find line.
std::string Field(const std::string& line, const std::string& key) {
  // The leading space makes the key match as a whole word, so "bare" is not found inside a longer
  // name that ends in it. In "7 open-cells=42 bare=yes" the key "open-cells" is found at 1, and
  // its value starts at 1 + 10 + 2 = 13.
  const std::size_t at = line.find(" " + key + "=");
  // A missing key gives an empty string, which is how the tests see that a field does not apply to
  // a kind.
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  // For the last field the search for a space gives npos; the length is then larger than what is
  // left, and substr stops at the line's end.
  return line.substr(start, line.find(' ', start) - start);
}

// Every seed find prints has the properties asked for, with the measures
// the cells give; every seed whose cells give them is printed.
TEST(FloorgenFind, PrintsExactlyTheSeedsWhoseCellsHaveTheProperties) {
  const testing::ScopedWorkingFolder folder;
  struct Case {
    std::vector<std::string> range;
    bool hall;
    std::vector<std::string> properties;
    bool (*wanted)(const CellFacts&);
  };
  // Each function restates its options in terms of CellFacts. Both ends of a range are included, a
  // missing end is open, and a single number is an exact value: "30.." is 30 or more, "..5" is 5
  // or less, "70" is 70 alone.
  const Case cases[] = {
      {{"sector", "--from", "1765800000", "--count", "400"},
       false,
       {"--stairs-distance", "30.."},
       [](const CellFacts& f) { return f.stairsDistance >= 30; }},
      {{"area", "--count", "400"},
       false,
       {"--open-cells", "100..140", "--stairs-distance", "..5"},
       [](const CellFacts& f) { return f.openCells >= 100 && f.openCells <= 140 && f.stairsDistance <= 5; }},
      {{"area", "--count", "400"},
       false,
       {"--open-cells", "..80"},
       [](const CellFacts& f) { return f.openCells <= 80; }},
      {{"hall", "--floor-type", "0", "--from", "1765800000", "--count", "2000"},
       true,
       {"--bare"},
       [](const CellFacts& f) { return f.bare; }},
      {{"hall", "--floor-type", "1", "--from", "1765800500", "--count", "400"},
       true,
       {"--not-bare", "--outline", "narrow", "--open-cells", "70"},
       [](const CellFacts& f) { return !f.bare && f.rows != f.columns && f.openCells == 70; }},
      {{"hall", "--from", "1765800000", "--count", "1000", "--step", "7"},
       true,
       {"--hall-size", "12x9"},
       [](const CellFacts& f) { return f.rows == 12 && f.columns == 9; }},
  };
  for (const Case& k : cases) {
    const std::string shown = ::testing::PrintToString(k.properties);
    std::vector<std::uint32_t> expected;
    std::map<std::uint32_t, CellFacts> bySeed;
    for (const CellFacts& f : SurveyedCells(k.range, k.hall)) {
      bySeed[f.seed] = f;
      if (k.wanted(f)) expected.push_back(f.seed);
    }
    // Without a match the comparison below would hold for a find that prints nothing.
    ASSERT_FALSE(expected.empty()) << shown << ": the case should match some seeds";
    // The limit is far above the largest range here, 2000 seeds, so that find's default limit does
    // not cut the list short.
    const ChildResult run = Floorgen(With(With(With({"find"}, k.range), k.properties), {"--limit", "100000"}));
    ASSERT_EQ(run.exitCode, 0) << shown << run.err;
    std::vector<std::uint32_t> printed;
    for (const std::string& line : Lines(run.out)) {
      // stoul stops at the first character that is not a digit, so it reads the seed at the start
      // of the line and leaves the fields.
      const auto seed = static_cast<std::uint32_t>(std::stoul(line));
      printed.push_back(seed);
      // at() throws for a seed that was not surveyed, where operator[] would add empty facts and
      // compare against those.
      const CellFacts& f = bySeed.at(seed);
      EXPECT_EQ(Field(line, "open-cells"), std::to_string(f.openCells)) << line;
      EXPECT_EQ(Field(line, "stairs-distance"), std::to_string(f.stairsDistance)) << line;
      if (k.hall) {
        EXPECT_EQ(Field(line, "bare"), f.bare ? "yes" : "no") << line;
        EXPECT_EQ(Field(line, "hall-size"), std::to_string(f.rows) + "x" + std::to_string(f.columns)) << line;
        EXPECT_EQ(Field(line, "outline"), f.rows == f.columns ? "square" : "narrow") << line;
      } else {
        EXPECT_EQ(Field(line, "bare"), "") << line;
      }
    }
    // Comparing whole vectors catches a missing, an extra or a repeated seed, and also a wrong
    // order.
    EXPECT_EQ(printed, expected) << shown;
    EXPECT_EQ(run.err,
              "found " + std::to_string(expected.size()) + " of " + std::to_string(bySeed.size()) + " seeds scanned\n")
        << shown;
  }
}

// Counted matches are the survey's own histogram counts and fallback seeds.
TEST(FloorgenFind, CountsAreTheSurveysFigures) {
  const testing::ScopedWorkingFolder folder;
  struct Case {
    std::vector<std::string> range;
    const char* option;
    const char* key;  // the report's histogram
    // Both ends are included. A lo of 0 and a hi of 100000 mean an open end and are left out of
    // the range's text below.
    int lo, hi;
  };
  const Case cases[] = {
      {{"area", "--count", "3000"}, "--rooms", "rooms", 2, 2},
      {{"area", "--count", "3000"}, "--rooms", "rooms", 6, 9},
      {{"sector", "--count", "3000"}, "--rooms", "rooms", 8, 8},
      {{"sector", "--count", "3000"}, "--stairs-distance", "stairsDistance", 0, 3},
      {{"sector", "--count", "3000"}, "--open-cells", "floorCells", 120, 100000},
      {{"hall", "--floor-type", "2", "--from", "8000", "--count", "2000"}, "--open-cells", "floorCells", 108, 108},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Floorgen(With(With({"survey"}, k.range), {"--report", "r.json"})).exitCode, 0);
    const nlohmann::json report = nlohmann::json::parse(testing::ReadFileBytes("r.json"));
    std::uint64_t inRange = 0;
    // Adds up the histogram entries within the range: for 6 to 9 these are the counts listed under
    // 6, 7, 8 and 9.
    for (const auto& entry : report[k.key]) {
      const int value = entry["value"].get<int>();
      if (value >= k.lo && value <= k.hi) inRange += entry["count"].get<std::uint64_t>();
    }
    // 6 and 9 give "6..9", 0 and 3 give "..3", 120 and 100000 give "120..", and equal ends give
    // "8..8".
    const std::string range = (k.lo == 0 ? "" : std::to_string(k.lo)) + ".." +
                              (k.hi == 100000 ? "" : std::to_string(k.hi));
    const ChildResult run = Floorgen(With(With({"find"}, k.range), {k.option, range, "--count-only"}));
    const std::string shown = std::string(k.option) + " " + range + " " + ::testing::PrintToString(k.range);
    ASSERT_EQ(run.exitCode, 0) << shown << run.err;
    // With --count-only the seeds are not listed; the total appears on standard error alone.
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.err, "found " + std::to_string(inRange) + " of " + std::to_string(report["count"].get<int>()) +
                           " seeds scanned\n")
        << shown;
  }

  // Stations that ran out of free cells: the same seeds, in the same order.
  const std::vector<std::string> stations = {"hall", "--floor-type", "2", "--from", "8000", "--count", "700"};
  ASSERT_EQ(Floorgen(With(With({"survey"}, stations), {"--report", "r.json"})).exitCode, 0);
  const auto fallbacks = nlohmann::json::parse(testing::ReadFileBytes("r.json"))["fallbackSeeds"]["list"]
                             .get<std::vector<std::uint32_t>>();
  // With fewer than two seeds the comparison of their order would show nothing.
  ASSERT_GE(fallbacks.size(), 2u);
  // The limit exceeds the 700 seeds of the range, so the list cannot be cut.
  const ChildResult run = Floorgen(With(With({"find"}, stations), {"--fallback", "--limit", "1000"}));
  std::vector<std::uint32_t> printed;
  for (const std::string& line : Lines(run.out)) {
    printed.push_back(static_cast<std::uint32_t>(std::stoul(line)));
    EXPECT_EQ(Field(line, "fallback"), "yes") << line;
  }
  EXPECT_EQ(printed, fallbacks);
  // The two options have to split the range without overlap: if 3 seeds fell back, this one must
  // count 697.
  const ChildResult others = Floorgen(With(With({"find"}, stations), {"--no-fallback", "--count-only"}));
  EXPECT_EQ(others.err, "found " + std::to_string(700 - fallbacks.size()) + " of 700 seeds scanned\n");
}

// --limit stops at its match: nothing past it is scanned or printed.
TEST(FloorgenFind, LimitStopsAtItsMatch) {
  const testing::ScopedWorkingFolder folder;
  for (const char* limit : {"1", "4"}) {
    const ChildResult run = Floorgen(
        {"find", "hall", "--floor-type", "0", "--from", "1765800000", "--count", "20000", "--bare", "--limit", limit});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // The limit stays text because it is also a command-line argument and part of the expected
    // message.
    ASSERT_EQ(std::to_string(lines.size()), limit);
    // The last line is the match that reached the limit, and the scan ends on it. If that seed is
    // 1765800006, then 6 + 1 = 7 seeds were scanned.
    const std::uint64_t scanned = std::stoull(lines.back()) - 1765800000 + 1;
    EXPECT_EQ(run.err, "found " + std::string(limit) + " of " + std::to_string(scanned) + " seeds scanned (--limit " +
                           limit + " reached)\n");
  }
  // The default limit.
  const ChildResult run = Floorgen({"find", "sector", "--count", "1000"});
  // No property is asked for, so each seed matches and the first ten seeds already fill the limit.
  EXPECT_EQ(Lines(run.out).size(), 10u);
  EXPECT_EQ(run.err, "found 10 of 10 seeds scanned (--limit 10 reached)\n");
}

TEST(FloorgenFind, BadRangesAndPropertiesThatDoNotApplyAreRefused) {
  const testing::ScopedWorkingFolder folder;
  const int usage = testing::kUnparsedCommandLine, bad = testing::kBadRequest;
  // Each entry pairs the arguments added to a sector command with the exit code expected for them,
  // as refusals come with two different codes. 4294967296 is 2^32, one more than the largest
  // 32-bit seed.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"--rooms", "x"}, usage},
      {{"--rooms", ""}, usage},
      {{"--rooms", ".."}, usage},
      {{"--rooms", "8..6"}, usage},
      {{"--rooms", "-1"}, usage},
      {{"--rooms", "+3"}, usage},
      {{"--rooms", "1...3"}, usage},
      {{"--rooms", "1..3..5"}, usage},
      {{"--open-cells", "5..x"}, usage},
      {{"--stairs-distance", "0x10"}, usage},
      {{"--draws", "99999999999999999999"}, usage},
      {{"--fallback", "--no-fallback"}, usage},
      {{"--count-only", "--limit", "3"}, usage},
      {{"--bare"}, usage},  // on a sector floor
      {{"--not-bare"}, usage},
      {{"--hall-size", "13x13"}, usage},
      {{"--outline", "square"}, usage},
      {{"--limit", "0"}, bad},
      {{"--from", "4294967296"}, bad},
      {{"--step", "0"}, bad},
      {{"--floor-type", "1"}, bad},
  };
  for (const auto& [args, exitCode] : cases) {
    // The part before args is a complete command, so a refusal can only come from what the case
    // adds.
    const std::vector<std::string> command = With({"find", "sector", "--count", "5"}, args);
    testing::ExpectUsageError(Floorgen(command), ::testing::PrintToString(command), exitCode);
  }
  // These run on a hall, where the options do apply, so it is the value or the combination that
  // gets refused.
  const std::vector<std::pair<std::vector<std::string>, int>> hallCases = {
      {{"--hall-size", "13"}, usage},    {{"--hall-size", "13x"}, usage}, {{"--hall-size", "x13"}, usage},
      {{"--hall-size", "13X13"}, usage}, {{"--outline", "round"}, usage}, {{"--bare", "--not-bare"}, usage},
      {{"--floor-type", "two"}, bad},
  };
  for (const auto& [args, exitCode] : hallCases) {
    const std::vector<std::string> command = With({"find", "hall", "--count", "5"}, args);
    testing::ExpectUsageError(Floorgen(command), ::testing::PrintToString(command), exitCode);
  }
  testing::ExpectUsageError(Floorgen({"find", "dungeon", "--count", "5"}), "find dungeon", bad);
}

// The most repeated floors and the bare halls of a survey, against its own
// catalog and cells lines.
TEST(FloorgenSurvey, MostRepeatedFloorsAndBareHallsAreTheLinesFilesCounts) {
  const testing::ScopedWorkingFolder folder;
  // Whether a furnished range repeats a floor depends on the rules; an
  // unfurnished hall is its outline alone, so its floors must repeat.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"hall", "--floor-type", "0", "--from", "1765800000", "--count", "6000"}, false},
      {{"hall", "--floor-type", "0", "--from", "1765803000", "--count", "3000", "--step", "3"}, false},
      {{"hall", "--floor-type", "7", "--from", "100", "--count", "3000"}, true},
      {{"hall", "--floor-type", "1", "--from", "1765803000", "--count", "3000"}, false},
  };
  for (const auto& [range, mustRepeat] : cases) {
    const std::string shown = ::testing::PrintToString(range);
    // One run writes the catalog, the cells and the report, so the three describe the same seeds.
    const ChildResult run = Floorgen(With(
        With({"survey"}, range), {"--digest", "--catalog", "c.txt", "--cells", "cells.txt", "--report", "r.json"}));
    ASSERT_EQ(run.exitCode, 0) << shown << run.err;
    // Each hash's count and first seed, from the catalog.
    std::map<std::string, std::pair<std::uint64_t, std::uint32_t>> seen;
    // The hashes in the order they first appear, which the map, sorted by hash, does not keep.
    // Ties between equal counts are settled by it.
    std::vector<std::string> order;
    for (const std::string& line : Lines(testing::ReadFileBytes("c.txt"))) {
      const std::string hash = line.substr(line.find(' ') + 1);
      // Adds the hash with count 0 and this line's seed when it is new, and otherwise leaves the
      // entry alone, so the first seed is kept while the count grows. The lines "5 aa", "6 bb", "7
      // aa" give aa a count of 2 with first seed 5, and bb a count of 1 with first seed 6.
      auto [it, added] = seen.try_emplace(hash, 0, static_cast<std::uint32_t>(std::stoul(line)));
      if (added) order.push_back(hash);
      ++it->second.first;
    }
    std::vector<std::string> repeated;
    for (const std::string& hash : order) {
      if (seen[hash].first > 1) repeated.push_back(hash);
    }
    // The sort must be stable: hashes repeated equally often stay in the order of their first
    // appearance, as the report is expected to list them.
    std::stable_sort(repeated.begin(), repeated.end(),
                     [&](const std::string& a, const std::string& b) { return seen[a].first > seen[b].first; });
    // The survey names five floors at most; the min keeps resize from adding empty hashes to a
    // shorter list.
    repeated.resize(std::min<std::size_t>(repeated.size(), 5));
    const bool repeats = !repeated.empty();
    if (mustRepeat) {
      ASSERT_TRUE(repeats) << shown;
    }

    const nlohmann::json report = nlohmann::json::parse(testing::ReadFileBytes("r.json"));
    ASSERT_EQ(report["mostRepeated"].size(), repeated.size()) << shown;
    // Starts with a line break and is searched for with another at its end, so the whole printed
    // line has to match and a sixth floor would be noticed.
    std::string line = repeats ? "\nmost repeated: " : "\nmost repeated: none, every floor once";
    for (std::size_t i = 0; i < repeated.size(); ++i) {
      const auto& [count, first] = seen[repeated[i]];
      EXPECT_EQ(report["mostRepeated"][i]["hash"], repeated[i]) << shown;
      EXPECT_EQ(report["mostRepeated"][i]["count"], count) << shown;
      EXPECT_EQ(report["mostRepeated"][i]["firstSeed"], first) << shown;
      line += (i ? ", " : "") + std::to_string(count) + " x " + repeated[i] + " (first seed " + std::to_string(first) +
              ")";
    }
    EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << shown << run.out;

    std::uint64_t bare = 0;
    for (const std::string& cells : Lines(testing::ReadFileBytes("cells.txt"))) {
      if (FactsOf(cells, true).bare) ++bare;
    }
    EXPECT_EQ(report["bareHalls"], bare) << shown;
    // The space after the number keeps a count of 12 from matching a printed 123.
    EXPECT_NE(run.out.find("\nbare halls: " + std::to_string(bare) + " "), std::string::npos) << shown << run.out;
  }

  // Dungeons have no halls; a short range repeats no floor.
  const ChildResult run = Floorgen({"survey", "sector", "--count", "50", "--digest", "--report", "r.json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\nmost repeated: none, every floor once\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("bare halls"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("hall outline"), std::string::npos) << run.out;
  const nlohmann::json report = nlohmann::json::parse(testing::ReadFileBytes("r.json"));
  // An empty list means that floors were counted and none repeated; null, as in the checks below,
  // means that the figure does not apply or was not counted.
  EXPECT_EQ(report["mostRepeated"], nlohmann::json::array());
  EXPECT_TRUE(report["bareHalls"].is_null());
  EXPECT_TRUE(report["hallOutlineChanges"].is_null());
  // Without a digest nothing is counted.
  ASSERT_EQ(Floorgen({"survey", "hall", "--count", "50", "--report", "r.json"}).exitCode, 0);
  EXPECT_TRUE(nlohmann::json::parse(testing::ReadFileBytes("r.json"))["mostRepeated"].is_null());
}

// The hall keeps the pair of shapes a change names, as its cells draw it,
// up to the next change, and no change names the pair before it.
TEST(FloorgenSurvey, HallOutlineChangesAreWhereTheCellsChangeShapes) {
  const testing::ScopedWorkingFolder folder;
  const std::uint32_t from = 1765800000;
  const ChildResult run = Floorgen({"survey", "hall", "--floor-type", "3", "--from", std::to_string(from), "--count",
                                    "9000", "--cells", "cells.txt", "--report", "r.json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The range has step 1, so the shape at index i belongs to seed from + i, and differences
  // between seeds serve as indexes here.
  std::vector<std::string> shapes;
  for (const std::string& line : Lines(testing::ReadFileBytes("cells.txt"))) {
    const CellFacts f = FactsOf(line, true);
    shapes.push_back(std::to_string(f.rows) + "x" + std::to_string(f.columns));
  }
  const nlohmann::json changes = nlohmann::json::parse(testing::ReadFileBytes("r.json"))["hallOutlineChanges"];
  // Four changes give at least three distances between neighbours, so the smallest and largest
  // below are taken from real values.
  ASSERT_GE(changes["count"].get<int>(), 4);
  ASSERT_EQ(changes["list"].size(), changes["count"].get<std::size_t>());
  // Offsets from the first seed, led by the start of the range, so that change n is at starts[n +
  // 1].
  std::vector<std::size_t> starts = {0};
  std::vector<std::set<std::string>> pairs;
  for (const nlohmann::json& c : changes["list"]) {
    starts.push_back(c["seed"].get<std::uint32_t>() - from);
    // The distance to the change before, or to the start of the range for the first one. Changes
    // at offsets 1000 and 2500 must say 1000 and 1500.
    EXPECT_EQ(c["after"].get<std::size_t>(), starts.back() - starts[starts.size() - 2]) << c;
    std::set<std::string> pair;
    for (const nlohmann::json& shape : c["shapes"]) {
      const std::string text = shape["rows"].dump() + "x" + shape["columns"].dump();
      pair.insert(text);
      EXPECT_EQ(shape["outline"], shape["rows"] == shape["columns"] ? "square" : "narrow") << c;
    }
    // The set drops duplicates, so this also fails for a change that names the same shape twice.
    ASSERT_EQ(pair.size(), 2u) << c;
    if (!pairs.empty()) {
      EXPECT_NE(pair, pairs.back()) << c;
    }
    pairs.push_back(pair);
  }
  // The end of the range closes the last pair's stretch, so that starts[n + 2] exists for the last
  // change too.
  starts.push_back(shapes.size());
  // Between two changes every hall has one of the pair's shapes, and both show.
  for (std::size_t n = 0; n < pairs.size(); ++n) {
    // The stretch runs from the change up to, but without, the next: with changes at offsets 1000
    // and 2500 the first pair covers 1000 to 2499. Halls before the first change belong to no
    // named pair and are not compared.
    const std::set<std::string> seen(shapes.begin() + static_cast<std::ptrdiff_t>(starts[n + 1]),
                                     shapes.begin() + static_cast<std::ptrdiff_t>(starts[n + 2]));
    EXPECT_EQ(seen, pairs[n]) << "from seed " << from + starts[n + 1];
  }
  std::uint64_t minApart = UINT64_MAX, maxApart = 0;
  // Measures between neighbouring changes alone, leaving out the stretches cut off by the range's
  // start and end. For starts of 0, 1000, 2500, 5000 and 9000 it takes 1500 and 2500, not 1000 or
  // 4000.
  for (std::size_t n = 2; n + 1 < starts.size(); ++n) {
    minApart = std::min<std::uint64_t>(minApart, starts[n] - starts[n - 1]);
    maxApart = std::max<std::uint64_t>(maxApart, starts[n] - starts[n - 1]);
  }
  EXPECT_EQ(changes["minApart"], minApart);
  EXPECT_EQ(changes["maxApart"], maxApart);
  EXPECT_NE(run.out.find("\nhall outline changes: " + changes["count"].dump() + ", " + std::to_string(minApart) +
                         " to " + std::to_string(maxApart) + " seeds apart"),
            std::string::npos)
      << run.out;
}

// hash prints the catalog's hash of each file; a file it cannot read is
// named on standard error and the others are still hashed.
TEST(FloorgenHash, PrintsTheCatalogHashOfEachFile) {
  const testing::ScopedWorkingFolder folder;
  ASSERT_EQ(Floorgen({"generate", "hall", "--seed", "1765800000", "--floor-type", "2", "--out", "Quest.json"}).exitCode,
            0);
  ASSERT_EQ(Floorgen({"generate", "area", "--seed", "77", "--out", "a b.json"}).exitCode, 0);
  ASSERT_EQ(
      Floorgen({"survey", "hall", "--floor-type", "2", "--from", "1765800000", "--count", "1", "--catalog", "hall.txt"})
          .exitCode,
      0);
  ASSERT_EQ(Floorgen({"survey", "area", "--from", "77", "--count", "1", "--catalog", "area.txt"}).exitCode, 0);
  // Skips the seed and the space after it: "1765800000 " is 11 characters long, and "77 " in the
  // next line is 3.
  const std::string hallHash = Lines(testing::ReadFileBytes("hall.txt"))[0].substr(11);
  const std::string areaHash = Lines(testing::ReadFileBytes("area.txt"))[0].substr(3);
  ASSERT_EQ(hallHash.size(), 16u);

  // One name has a space in it and one file is given twice; the output has to follow the
  // arguments, with a line for each.
  const ChildResult run = Floorgen({"hash", "Quest.json", "a b.json", "Quest.json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, hallHash + " Quest.json\n" + areaHash + " a b.json\n" + hallHash + " Quest.json\n");
  EXPECT_EQ(run.err, "");

  // An empty file has XXH3-64 2d06800538d394c2.
  { std::ofstream empty("empty"); }
  // The readable file stands between two that fail, which shows that a failure does not end the
  // run, though the exit code still becomes 1.
  const ChildResult missing = Floorgen({"hash", "missing.json", "empty", "."});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "2d06800538d394c2 empty\n");
  const std::vector<std::string> errors = Lines(missing.err);
  ASSERT_EQ(errors.size(), 2u) << missing.err;
  // rfind from position 0 tests for a prefix; the reason after the colon is left open, while the
  // folder's message below is compared in full.
  EXPECT_EQ(errors[0].rfind("floorgen: cannot read 'missing.json': ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "floorgen: cannot read '.': it is a folder");
  testing::ExpectUsageError(Floorgen({"hash"}), "hash without a file", testing::kUnparsedCommandLine);
}

}  // namespace
}  // namespace varnak
