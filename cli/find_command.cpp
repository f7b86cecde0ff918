// floorgen find: the seeds of a range judged one by one as the survey judges
// them, those with every property asked for printed with their measures.
#include "find_command.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "find_range.h"
#include "gen_hall/hall_generation.h"
#include "survey/outline_changes.h"
#include "survey/survey_run.h"
#include "tools/arguments.h"
#include "tools/floor_kinds.h"

namespace varnak::cli {

namespace {

// The number of 32-bit seeds, 4294967296, which itself needs 64 bits; the largest seed is one
// less.
constexpr std::uint64_t kAllSeeds = std::uint64_t{1} << 32;
constexpr std::uint64_t kDefaultLimit = 10;
constexpr int kBadRequestExit = 1;
constexpr int kUsageExit = 2;

// Thrown by the helpers below and by Plan, and caught in RunFindCommand, which prints the message
// and returns exitCode. Unless the thrower names kUsageExit, that is 1.
struct BadFind {
  std::string message;
  int exitCode = kBadRequestExit;
};

// A, A..B, A.. or ..B, with A <= B.
FindRange ParseRange(const char* option, const std::string& text) {
  FindRangeReading reading = ReadFindRange(text);
  // The problem is worded to follow the option and its text: --rooms '5..3' is empty: its first
  // number is larger than its last.
  if (!reading.problem.empty()) throw BadFind{std::string(option) + " '" + text + "' " + reading.problem, kUsageExit};
  return reading.range;
}

// Rows x columns, as a seed line shows a hall: "13x13".
varnak::HallShape ParseHallSize(const std::string& text) {
  const std::size_t x = text.find('x');
  const auto rows = x == std::string::npos ? std::nullopt : ParseCount(std::string_view(text).substr(0, x));
  const auto columns = x == std::string::npos ? std::nullopt : ParseCount(std::string_view(text).substr(x + 1));
  // The limit of 1000 keeps both casts to int below in range. A size within it that no hall has is
  // still accepted and then matches no seed.
  if (!rows || !columns || *rows > 1000 || *columns > 1000) {
    throw BadFind{"--hall-size '" + text + "' is not rows x columns, such as 13x13 or 14x11", kUsageExit};
  }
  return {static_cast<int>(*rows), static_cast<int>(*columns)};
}

// An absent option gives fallback without a range check, so each caller passes one that lies
// within lo to hi. A bad number ends with exit code 1, not 2.
std::uint64_t CountArgument(const std::optional<std::string>& text, const char* name, std::uint64_t fallback,
                            std::uint64_t lo, std::uint64_t hi) {
  if (!text) return fallback;
  CountOption count = ReadCountOption(name, *text, lo, hi);
  if (!count.error.empty()) throw BadFind{std::move(count.error)};
  return count.value;
}

// One seed's measures, as the seed line shows them.
struct Measured {
  SeedFacts facts;
  varnak::HallShape shape;  // halls
};

using Test = std::function<bool(const Measured&)>;

// What Plan makes of a request, ready for the scan. A seed matches when every test holds, so with
// no tests every seed that is not a runaway matches.
struct Search {
  const FloorKind* kind = nullptr;
  std::int32_t floorType = 0;
  std::uint32_t from = 0;
  std::uint64_t count = 0;
  std::uint32_t stride = 1;
  std::uint64_t limit = kDefaultLimit;
  std::vector<Test> tests;
};

// Turns the request's strings into a Search and throws BadFind for the first thing wrong, before
// any seed is generated. The tests hold copies of their bounds, because they run after this
// function has returned.
Search Plan(const FindRequest& request) {
  Search search;
  for (const FloorKind& kind : FloorKinds()) {
    if (kind.name == request.kind) search.kind = &kind;
  }
  if (!search.kind) throw BadFind{UnknownKindMessage(request.kind)};
  const bool hall = search.kind->family == FloorFamily::kHall;
  if (request.floorType) {
    if (!search.kind->takesFloorType) throw BadFind{"--floor-type does not apply to " + request.kind};
    const auto parsed = ParseFloorType(*request.floorType);
    if (!parsed) throw BadFind{"floor type '" + *request.floorType + "' is not a signed 32-bit integer"};
    search.floorType = *parsed;
  }
  // The upper bounds let --from and --step fit 32 bits, while --count may be the full 4294967296
  // and stays in 64. The lower bound of 1 keeps out a step of 0, which would scan one seed over
  // and over.
  search.from = static_cast<std::uint32_t>(CountArgument(request.from, "--from", 0, 0, kAllSeeds - 1));
  search.count = CountArgument(request.count, "--count", 1'000'000, 1, kAllSeeds);
  search.stride = static_cast<std::uint32_t>(CountArgument(request.step, "--step", 1, 1, kAllSeeds - 1));
  search.limit = CountArgument(request.limit, "--limit", kDefaultLimit, 1, kAllSeeds);

  // Returns given unchanged, so a call can serve as the condition of an if; for a kind that is not
  // a hall, a given option throws instead.
  const auto hallsOnly = [&](bool given, const char* option) {
    if (given && !hall) {
      throw BadFind{std::string(option) + " applies to halls only (generator hall), not to " + request.kind,
                    kUsageExit};
    }
    return given;
  };
  const std::pair<const char*, const std::optional<std::string>*> ranges[] = {
      {"--rooms", &request.rooms},
      {"--open-cells", &request.openCells},
      {"--stairs-distance", &request.stairsDistance},
      {"--draws", &request.draws}};
  for (const auto& [option, text] : ranges) {
    if (!*text) continue;
    const FindRange range = ParseRange(option, **text);
    const std::string_view name = option;
    if (name == "--rooms") search.tests.push_back([range](const Measured& m) { return range.Holds(m.facts.rooms); });
    if (name == "--open-cells") {
      search.tests.push_back([range](const Measured& m) { return range.Holds(m.facts.floorCells); });
    }
    if (name == "--stairs-distance") {
      // A floor without a way to the stairs has no distance, so no range holds it.
      search.tests.push_back(
          [range](const Measured& m) { return m.facts.stairsDistance >= 0 && range.Holds(m.facts.stairsDistance); });
    }
    if (name == "--draws") {
      search.tests.push_back(
          [range](const Measured& m) { return range.Holds(static_cast<std::int64_t>(m.facts.draws)); });
    }
  }
  if (request.fallback || request.noFallback) {
    // One value serves both flags: with --no-fallback alone, request.fallback is false, and that
    // is the value wanted. The parser refuses the two together.
    const bool wanted = request.fallback;
    search.tests.push_back([wanted](const Measured& m) { return m.facts.fallback == wanted; });
  }
  if (hallsOnly(request.bare, "--bare") || hallsOnly(request.notBare, "--not-bare")) {
    const bool wanted = request.bare;
    search.tests.push_back([wanted](const Measured& m) { return m.facts.bare == wanted; });
  }
  if (hallsOnly(request.hallSize.has_value(), "--hall-size")) {
    const varnak::HallShape size = ParseHallSize(*request.hallSize);
    search.tests.push_back(
        [size](const Measured& m) { return m.shape.rows == size.rows && m.shape.columns == size.columns; });
  }
  if (hallsOnly(request.outline.has_value(), "--outline")) {
    const std::string outline = *request.outline;
    search.tests.push_back([outline](const Measured& m) { return OutlineName(m.shape) == outline; });
  }
  return search;
}

// A hall adds three fields to the common ones. stairs-distance is printed as measured, so it is
// negative when there is no way to the stairs.
std::string SeedLine(const Measured& m, bool hall) {
  const SeedFacts& f = m.facts;
  std::string line = std::to_string(f.seed) + " rooms=" + std::to_string(f.rooms) +
                     " open-cells=" + std::to_string(f.floorCells) +
                     " stairs-distance=" + std::to_string(f.stairsDistance) + " draws=" + std::to_string(f.draws) +
                     " fallback=" + (f.fallback ? "yes" : "no");
  if (hall) {
    line += " hall-size=" + ShapeText(m.shape) + " outline=" + std::string(OutlineName(m.shape)) +
            " bare=" + (f.bare ? "yes" : "no");
  }
  return line + '\n';
}

}  // namespace

// The parser writes into request, which must therefore outlive the parse. Numbers and ranges are
// kept as text, so that Plan can check them and quote them as typed.
CLI::App* AddFindCommand(CLI::App& app, FindRequest& request, const std::string& kinds) {
  CLI::App* find = app.add_subcommand(
      "find", "print the seeds of a range whose floors have the properties given, as the survey measures them");
  find->add_option("kind", request.kind, kinds)->required();
  find->add_option("--floor-type", request.floorType, "floor type of a hall, signed 32-bit (default 0)");
  find->add_option("--from", request.from, "first seed (default 0)");
  find->add_option("--count", request.count, "number of seeds to scan (default 1000000)");
  find->add_option("--step", request.step, "distance between seeds, wrapping past 4294967295 (default 1)");
  auto* limit = find->add_option("--limit", request.limit, "stop after this many matching seeds (default 10)");
  // Kept apart from --limit because a count is complete only when the scan does not stop early.
  find->add_flag("--count-only", request.countOnly, "print no seeds: scan the whole range and count the matches")
      ->excludes(limit);
  const char* range = " (A, A..B, A.. or ..B)";
  find->add_option("--rooms", request.rooms, std::string("rooms") + range);
  find->add_option("--open-cells", request.openCells, std::string("cells a walker can stand on") + range);
  find->add_option("--stairs-distance", request.stairsDistance,
                   std::string("steps from the entrance to the stairs") + range);
  find->add_option("--draws", request.draws, std::string("random draws to make the floor") + range);
  auto* fallback =
      find->add_flag("--fallback", request.fallback, "floors whose furnishing or stations took the fallback");
  find->add_flag("--no-fallback", request.noFallback, "floors that did not take the fallback")->excludes(fallback);
  auto* bare = find->add_flag("--bare", request.bare, "halls with nothing scattered (no 18, 19 or 20)");
  find->add_flag("--not-bare", request.notBare, "halls with something scattered")->excludes(bare);
  find->add_option("--hall-size", request.hallSize, "halls of rows x columns, such as 13x13 or 14x11");
  find->add_option("--outline", request.outline, "halls of this outline: square or narrow")
      ->check(CLI::IsMember({"square", "narrow"}));
  return find;
}

int RunFindCommand(const FindRequest& request) {
  Search search;
  try {
    search = Plan(request);
  } catch (const BadFind& e) {
    std::cerr << "floorgen: " << e.message << '\n';
    return e.exitCode;
  }
  const bool hall = search.kind->family == FloorFamily::kHall;
  std::uint64_t scanned = 0, found = 0;
  Measured m;
  for (std::uint64_t i = 0; i < search.count; ++i) {
    // The sum is formed in 64 bits, where its largest value still fits, and the cast wraps it
    // modulo 2^32: from 4294967295 with step 1, the second sum is 4294967296, which becomes seed
    // 0.
    const auto seed = static_cast<std::uint32_t>(search.from + i * search.stride);
    m.facts = SurveySeed(*search.kind, search.floorType, seed, kSurveyDrawBudget, nullptr, nullptr);
    // Counted before the checks, so runaways and mismatches are part of the scanned total.
    ++scanned;
    // A runaway has no measures to match.
    if ((m.facts.violations & RuleBit(SurveyRule::kRunaway)) != 0) continue;
    // The hall tests and SeedLine read the shape, so it must be set before them. For other kinds
    // it stays unset, and Plan accepts no test for them that reads it.
    if (hall) m.shape = varnak::DrawnHallShape(seed);
    bool matches = true;
    for (const Test& test : search.tests) {
      if (!test(m)) {
        matches = false;
        break;
      }
    }
    if (!matches) continue;
    ++found;
    if (!request.countOnly) {
      std::cout << SeedLine(m, hall);
      // Checked right after a match is printed, so the scan ends on that seed: a tenth match on
      // the 500th seed gives "found 10 of 500 seeds scanned (--limit 10 reached)". With
      // --count-only the limit is not looked at.
      if (found == search.limit) break;
    }
  }
  // Flushed before the check, since a full or closed output may show itself only when the buffered
  // lines are written out.
  std::cout << std::flush;
  if (!std::cout) {
    std::cerr << "floorgen: cannot write the seeds to standard output\n";
    return 1;
  }
  // The summary goes to standard error, so that standard output holds seed lines and nothing else.
  std::cerr << "found " << found << " of " << scanned << (scanned == 1 ? " seed" : " seeds") << " scanned";
  if (!request.countOnly && found == search.limit) std::cerr << " (--limit " << search.limit << " reached)";
  std::cerr << '\n';
  return 0;
}

}  // namespace varnak::cli
