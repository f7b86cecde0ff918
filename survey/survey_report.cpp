// The survey's summary text and its JSON report.
#include "survey_report.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

namespace varnak::cli {

namespace {

constexpr std::size_t kSummarySeeds = 10;  // seeds named per line of the summary

// Averages over finished floors, not over all seeds; with none finished it gives 0 instead of
// dividing by zero.
double Mean(const SurveyTally& t) {
  return t.finished == 0 ? 0.0 : static_cast<double>(t.drawSum) / static_cast<double>(t.finished);
}

// Counts every seed surveyed, finished or not, and gives 0 when no time was measured.
double Rate(const SurveyTally& t, double seconds) { return seconds > 0 ? static_cast<double>(t.seeds) / seconds : 0.0; }

// 16 lower-case hex digits, as the catalog writes a hash.
std::string Hex64(std::uint64_t value) {
  char text[24];
  (void)std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));  // always fits
  return text;
}

// Six significant digits without trailing zeros: 12.5 stays "12.5" and 1234567 becomes
// "1.23457e+06". Both forms are valid JSON numbers, so the summary and the report share it.
std::string Number(double value) {
  char text[64];
  (void)std::snprintf(text, sizeof text, "%.6g", value);  // six digits and an exponent: always fits
  return text;
}

// The mean and extremes of a histogram's values (rooms, cells, distances).
struct Spread {
  double mean = 0;
  int min = 0, max = 0;
};

// The map runs in ascending order, so the first value is the minimum and the last one written to
// max is the maximum. The mean weighs each value by its count: {3: 2, 5: 1} gives 11 / 3, printed
// as 3.66667. An empty histogram leaves all three at 0.
Spread SpreadOf(const std::map<int, std::uint64_t>& histogram) {
  Spread s;
  std::uint64_t n = 0;
  double sum = 0;
  for (const auto& [value, count] : histogram) {
    if (n == 0) s.min = value;
    s.max = value;
    n += count;
    sum += static_cast<double>(value) * static_cast<double>(count);
  }
  if (n > 0) s.mean = sum / static_cast<double>(n);
  return s;
}

// Writes the seeds each after a space, up to kSummarySeeds of them. With withRule set, seeds of
// other rules are passed over before they are counted, so the limit holds for the named rule
// alone; without it, `only` is ignored. The dots appear only when the list holds a further match.
void SeedList(std::ostringstream& out, const std::vector<ListedSeed>& list, bool withRule, SurveyRule only) {
  std::size_t shown = 0;
  for (const ListedSeed& s : list) {
    if (withRule && s.rule != only) continue;
    if (shown++ == kSummarySeeds) {
      out << " ...";
      break;
    }
    out << ' ' << s.seed;
  }
}

// Writes one field as an array of value and count pairs in ascending order of value. It ends
// without a comma or line break, which the caller adds, and the name goes in unescaped, so it must
// need no JSON escaping.
void JsonHistogram(std::ostringstream& out, std::string_view name, const std::map<int, std::uint64_t>& histogram) {
  out << "  \"" << name << "\": [";
  bool first = true;
  for (const auto& [value, count] : histogram) {
    out << (first ? "" : ", ") << "{\"value\": " << value << ", \"count\": " << count << '}';
    first = false;
  }
  out << "]";
}

std::string PairText(const HallPair& pair) {
  return ShapeText(pair.square) + " square, " + ShapeText(pair.narrow) + " narrow";
}

void JsonShape(std::ostringstream& out, varnak::HallShape shape) {
  out << "{\"rows\": " << shape.rows << ", \"columns\": " << shape.columns << ", \"outline\": \"" << OutlineName(shape)
      << "\"}";
}

void OutlineChangesSummary(std::ostringstream& out, const SurveyPlan& plan, const OutlineChanges& changes) {
  out << "hall outline changes: " << changes.count;
  // Spacing needs two changes. The first change is not in sumApart, hence the division by count -
  // 1: three changes with distances 7 and 8 between them give 15 / 2 = 7.5.
  if (changes.count >= 2) {
    out << ", " << changes.minApart << " to " << changes.maxApart << " seeds apart (mean "
        << Number(static_cast<double>(changes.sumApart) / static_cast<double>(changes.count - 1)) << ")";
  }
  if (changes.count > 0) {
    // The list is not empty here, because the tracker stores a change whenever it counts one and
    // the list is below its cap.
    out << ", the first " << changes.list.front().after << " seeds after seed " << plan.from << "\n  at seeds";
    std::size_t shown = 0;
    for (const OutlineChange& change : changes.list) {
      if (shown++ == kSummarySeeds) {
        out << " ...";
        break;
      }
      // shown has already been raised for this change, so it is 1 for the first, which gets a
      // space and no comma.
      out << (shown > 1 ? ", " : " ") << change.seed << " (" << PairText(change.pair) << ")";
    }
  }
  out << '\n';
}

}  // namespace

// Builds the text for a reader: lines that do not apply are left out, whereas SurveyJson keeps its
// fields and writes null or zero. Both take their figures from the same tally and helpers, so a
// change to one usually needs a look at the other.
std::string SurveySummary(const SurveyPlan& plan, const SurveyResult& result) {
  const SurveyTally& t = result.tally;
  std::ostringstream out;
  out << "survey " << plan.kind->name;
  if (plan.kind->takesFloorType) out << " floor type " << plan.floorType;
  out << ": " << t.seeds << (t.seeds == 1 ? " seed from " : " seeds from ") << plan.from;
  if (plan.stride != 1) out << " step " << plan.stride;
  out << '\n';
  if (plan.allFloors) out << "every distinct floor: seed s + 2147483648 gives the floor of seed s\n";
  out << "violations: " << t.violations << '\n';
  for (int r = 0; r < kSurveyRuleCount; ++r) {
    const auto rule = static_cast<SurveyRule>(r);
    // Rules that no floor broke get no line.
    if (t.byRule[static_cast<std::size_t>(r)] == 0) continue;
    out << "  " << RuleName(rule) << ": " << t.byRule[static_cast<std::size_t>(r)] << ", first seeds";
    SeedList(out, t.violationList, true, rule);
    out << '\n';
  }
  out << "fallback seeds: " << t.fallbacks;
  if (t.fallbacks > 0) {
    out << ", first";
    // The rule passed here has no effect, because withRule is false.
    SeedList(out, t.fallbackList, false, SurveyRule::kCode);
  }
  out << '\n';
  // With no finished floor there are no draws or histogram values to describe, so the whole block
  // is skipped.
  if (t.finished > 0) {
    out << "draws: mean " << Number(Mean(t)) << ", min " << t.drawMin.value << " (seed " << t.drawMin.seed << "), max "
        << t.drawMax.value << " (seed " << t.drawMax.seed << ")\n";
    // Pointers keep the histograms from being copied out of the tally.
    const std::pair<const char*, const Histogram*> figures[] = {
        {"rooms", &t.rooms}, {"floor cells", &t.floorCells}, {"stairs distance", &t.stairsDistance}};
    for (const auto& [name, histogram] : figures) {
      const Spread s = SpreadOf(histogram->Counts());
      out << name << ": mean " << Number(s.mean) << ", min " << s.min << ", max " << s.max << '\n';
    }
  }
  if (plan.digest) {
    out << "digest: " << Hex64(t.digest) << " (sum of the floors' catalog hashes mod 2^64)\n";
    out << "distinct floors: ";
    // distinctFloors is an optional: empty in a digest survey means that the count went past
    // mostDistinctCounted, so only that bound can be stated.
    if (result.distinctFloors) {
      out << *result.distinctFloors << '\n';
    } else {
      out << "more than " << plan.mostDistinctCounted << '\n';
    }
    out << "most repeated: ";
    // This must be asked before mostRepeated is looked at: an empty list means that every floor
    // came once only if the distinct floors were fully counted.
    if (!result.distinctFloors) {
      out << "not counted past " << plan.mostDistinctCounted << " distinct floors\n";
    } else if (result.mostRepeated.empty()) {
      out << "none, every floor once\n";
    } else {
      for (std::size_t i = 0; i < result.mostRepeated.size(); ++i) {
        const RepeatedFloor& r = result.mostRepeated[i];
        out << (i ? ", " : "") << r.count << " x " << Hex64(r.hash) << " (first seed " << r.firstSeed << ")";
      }
      out << '\n';
    }
  }
  if (plan.kind->family == FloorFamily::kHall && t.finished > 0) {
    out << "bare halls: " << t.bare << " (nothing scattered: no 18, 19 or 20)\n";
  }
  if (result.outlineChanges) OutlineChangesSummary(out, plan, *result.outlineChanges);
  out << "floors per second: " << Number(Rate(t, result.seconds)) << " (" << Number(result.seconds) << " s)\n";
  return out.str();
}

// Writes the object by hand, field by field. Every top-level key is present in every report, with
// null where a figure does not apply, so readers need not test for missing keys. Each field is
// followed by its own comma, except the last, and a new field must keep to that.
std::string SurveyJson(const SurveyPlan& plan, const SurveyResult& result) {
  const SurveyTally& t = result.tally;
  std::ostringstream out;
  out << "{\n";
  out << "  \"kind\": \"" << plan.kind->name << "\",\n";
  out << "  \"floorType\": ";
  if (plan.kind->takesFloorType) {
    out << plan.floorType;
  } else {
    out << "null";
  }
  out << ",\n";
  out << "  \"from\": " << plan.from << ",\n";
  // The number of seeds tallied, not the number planned.
  out << "  \"count\": " << t.seeds << ",\n";
  out << "  \"stride\": " << plan.stride << ",\n";
  out << "  \"allFloors\": " << (plan.allFloors ? "true" : "false") << ",\n";
  out << "  \"drawBudget\": " << plan.drawBudget << ",\n";
  out << "  \"seconds\": " << Number(result.seconds) << ",\n";
  out << "  \"floorsPerSecond\": " << Number(Rate(t, result.seconds)) << ",\n";
  out << "  \"violations\": {\"count\": " << t.violations << ", \"byRule\": {";
  // Unlike the summary, this lists every rule, with 0 for those not broken.
  for (int r = 0; r < kSurveyRuleCount; ++r) {
    out << (r ? ", " : "") << '"' << RuleName(static_cast<SurveyRule>(r))
        << "\": " << t.byRule[static_cast<std::size_t>(r)];
  }
  out << "}, \"list\": [";
  for (std::size_t i = 0; i < t.violationList.size(); ++i) {
    out << (i ? ", " : "") << "{\"seed\": " << t.violationList[i].seed << ", \"rule\": \""
        << RuleName(t.violationList[i].rule) << "\"}";
  }
  out << "]},\n";
  out << "  \"fallbackSeeds\": {\"count\": " << t.fallbacks << ", \"list\": [";
  for (std::size_t i = 0; i < t.fallbackList.size(); ++i) out << (i ? ", " : "") << t.fallbackList[i].seed;
  out << "]},\n";
  // Written even when no floor finished: the mean is then 0 and the extremes are whatever the
  // tally holds at that point.
  out << "  \"draws\": {\"mean\": " << Number(Mean(t)) << ", \"min\": " << t.drawMin.value
      << ", \"minSeed\": " << t.drawMin.seed << ", \"max\": " << t.drawMax.value << ", \"maxSeed\": " << t.drawMax.seed
      << "},\n";
  JsonHistogram(out, "rooms", t.rooms.Counts());
  out << ",\n";
  JsonHistogram(out, "floorCells", t.floorCells.Counts());
  out << ",\n";
  JsonHistogram(out, "stairsDistance", t.stairsDistance.Counts());
  out << ",\n";
  // A string: a JSON number loses 64-bit values in most readers.
  out << "  \"digest\": ";
  // Without a digest the field is null, so that a sum that was never asked for cannot be read as a
  // real one.
  if (plan.digest) {
    out << '"' << Hex64(t.digest) << '"';
  } else {
    out << "null";
  }
  out << ",\n";
  // null without a digest, or when there were too many to count.
  out << "  \"distinctFloors\": ";
  if (result.distinctFloors) {
    out << *result.distinctFloors;
  } else {
    out << "null";
  }
  out << ",\n";
  // The rest is new since the fields above; null where it does not apply.
  out << "  \"mostRepeated\": ";
  // Depends on distinctFloors and not on the list being empty: [] says the floors were counted and
  // none repeated, null that there is no full count.
  if (result.distinctFloors) {
    out << '[';
    for (std::size_t i = 0; i < result.mostRepeated.size(); ++i) {
      const RepeatedFloor& r = result.mostRepeated[i];
      out << (i ? ", " : "") << "{\"hash\": \"" << Hex64(r.hash) << "\", \"count\": " << r.count
          << ", \"firstSeed\": " << r.firstSeed << '}';
    }
    out << ']';
  } else {
    out << "null";
  }
  out << ",\n  \"bareHalls\": ";
  // A hall survey writes its count even when it is 0; null is kept for the other families.
  if (plan.kind->family == FloorFamily::kHall) {
    out << t.bare;
  } else {
    out << "null";
  }
  out << ",\n  \"hallOutlineChanges\": ";
  // `changes` refers to the optional itself; the test asks whether it holds a value, and the
  // arrows below reach into that value.
  if (const auto& changes = result.outlineChanges) {
    out << "{\"count\": " << changes->count << ", \"minApart\": ";
    // With fewer than two changes there is no distance between changes, and the tracker's zeros
    // would read as real distances, so both are null.
    if (changes->count >= 2) {
      out << changes->minApart << ", \"maxApart\": " << changes->maxApart;
    } else {
      out << "null, \"maxApart\": null";
    }
    out << ", \"list\": [";
    for (std::size_t i = 0; i < changes->list.size(); ++i) {
      const OutlineChange& c = changes->list[i];
      // `after` counts survey places, not seed values: with a stride of 10, an `after` of 3 spans
      // 30 seeds. The two shapes always come square first, then narrow.
      out << (i ? ", " : "") << "{\"seed\": " << c.seed << ", \"after\": " << c.after << ", \"shapes\": [";
      JsonShape(out, c.pair.square);
      out << ", ";
      JsonShape(out, c.pair.narrow);
      out << "]}";
    }
    out << "]}";
  } else {
    out << "null";
  }
  out << "\n}\n";
  return out.str();
}

}  // namespace varnak::cli
