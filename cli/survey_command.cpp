// floorgen survey: its arguments read into a survey plan, the survey run,
// and its summary, report, catalog and cells lines and plots written.
#include "survey_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "survey/survey_report.h"
#include "survey/survey_run.h"
#include "tools/arguments.h"
#include "tools/floor_kinds.h"
#include "tools/output_file.h"
#ifdef VARNAK_HAVE_RENDER
#include "survey/survey_plots.h"
#endif

namespace varnak::cli {

namespace {

constexpr std::uint64_t kAllSeeds = std::uint64_t{1} << 32;
// Seeds s and s + 2^31 give the same floor: the random source never lets bit
// 31 of its state reach a draw.
constexpr std::uint64_t kDistinctFloors = std::uint64_t{1} << 31;
constexpr int kViolationExit = 3;

struct BadSurvey {
  std::string message;
};

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

// The report replaces its file in one step; a failed write leaves the old one.
void WriteTextFile(const std::string& path, const std::string& text) {
  if (const FileWriteOutcome outcome = WriteOutput(text, path); !outcome) {
    throw BadSurvey{"cannot write '" + path + "': " + outcome.reason};
  }
}

std::uint64_t CountArgument(const std::optional<std::string>& text, const char* name, std::uint64_t fallback,
                            std::uint64_t lo, std::uint64_t hi) {
  if (!text) return fallback;
  const auto value = ParseCount(*text);
  if (!value || *value < lo || *value > hi) {
    throw BadSurvey{std::string(name) + " '" + *text + "' is not a number from " + std::to_string(lo) + " to " +
                    std::to_string(hi)};
  }
  return *value;
}

SurveyPlan Plan(const SurveyRequest& request) {
  SurveyPlan plan;
  for (const FloorKind& kind : FloorKinds()) {
    if (kind.name == request.kind) plan.kind = &kind;
  }
  if (!plan.kind) throw BadSurvey{UnknownKindMessage(request.kind)};
  if (request.floorType) {
    if (!plan.kind->takesFloorType) throw BadSurvey{"--floor-type does not apply to " + request.kind};
    const auto parsed = ParseFloorType(*request.floorType);
    if (!parsed) throw BadSurvey{"floor type '" + *request.floorType + "' is not a signed 32-bit integer"};
    plan.floorType = *parsed;
  }
  plan.from = static_cast<std::uint32_t>(CountArgument(request.from, "--from", 0, 0, kAllSeeds - 1));
  plan.count = request.all        ? kDistinctFloors
               : request.allSeeds ? kAllSeeds
                                  : CountArgument(request.count, "--count", 1'000'000, 1, kAllSeeds);
  plan.allFloors = request.all;
  plan.stride = static_cast<std::uint32_t>(CountArgument(request.step, "--step", 1, 1, kAllSeeds - 1));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  plan.threads = static_cast<unsigned>(CountArgument(request.threads, "--threads", cores, 1, 1024));
  plan.drawBudget = CountArgument(request.drawBudget, "--draw-budget", kSurveyDrawBudget, 1, kNoDrawBudget - 1);
  plan.progress = StderrIsTerminal();
  plan.digest = request.digest;
  return plan;
}

// Each output checked before the first seed: its folder is there and it names
// no folder; the plots' folder is a folder or can be made.
void CheckOutputs(const SurveyRequest& request) {
  // Two outputs in one file would mix or overwrite each other.
  const std::pair<const char*, const std::optional<std::string>*> named[] = {
      {"--report", &request.report}, {"--catalog", &request.catalog}, {"--cells", &request.cells}};
  for (std::size_t i = 0; i < std::size(named); ++i) {
    for (std::size_t j = i + 1; j < std::size(named); ++j) {
      const auto &one = *named[i].second, &other = *named[j].second;
      if (one && other && SameOutput(*one, *other)) {
        throw BadSurvey{std::string(named[i].first) + " and " + named[j].first + " name the same file: '" + *one +
                        "' and '" + *other + "'"};
      }
    }
  }
  if (request.report) {
    if (const OutputLookup lookup = LookUpOutput(*request.report); !lookup.place) {
      throw BadSurvey{"cannot write '" + *request.report + "': " + lookup.reason};
    }
  }
  if (request.plots) {
    namespace fs = std::filesystem;
    // The nearest folder that is there, of the plots' folder or above it.
    fs::path there = *request.plots;
    std::error_code error;
    while (!fs::exists(there, error) && !error) {
      const fs::path up = there.parent_path();
      there = up.empty() || up == there ? fs::path(".") : up;
    }
    if (error || !fs::is_directory(there, error)) {
      throw BadSurvey{"cannot make the folder '" + *request.plots +
                      "': " + (error ? error.message() : "'" + there.string() + "' is a file, not a folder")};
    }
  }
}

void OpenLines(StreamedOutput& output, const std::string& path) {
  if (std::string reason; !output.Open(path, reason)) throw BadSurvey{"cannot write '" + path + "': " + reason};
}

void FinishLines(StreamedOutput& output, const std::string& path) {
  if (std::string reason; !output.Finish(reason)) throw BadSurvey{"cannot write '" + path + "': " + reason};
}

#ifdef VARNAK_HAVE_RENDER
// The plots go into their folder, made when missing; each replaces its file
// in one step.
void WritePlots(const std::string& folder, const SurveyPlan& plan, const SurveyResult& result) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw BadSurvey{"cannot make the folder '" + folder + "': " + error.message()};
  // Drawing keeps font caches for the process; floorgen is done drawing after this.
  struct ReleaseCaches {
    ~ReleaseCaches() { render::ReleaseDrawingCaches(); }
  } release;
  for (const SurveyPlot& plot : SurveyPlots(plan, result)) {
    const render::Image image = render::DrawHistogram(plot.histogram, render::ImageFormat::kSvg);
    if (!image.error.empty()) throw BadSurvey{"cannot draw " + plot.fileName + ": " + image.error};
    WriteTextFile((std::filesystem::path(folder) / plot.fileName).string(), image.bytes);
  }
}
#endif

// The files of a finished survey; the first that cannot be written ends the
// writing with its message, and the lines files not yet put in place are
// left unwritten.
void WriteOutputs(const SurveyRequest& request, const SurveyPlan& plan, const SurveyResult& result,
                  StreamedOutput& catalog, StreamedOutput& cells) {
  if (request.catalog) FinishLines(catalog, *request.catalog);
  if (request.cells) FinishLines(cells, *request.cells);
  if (request.report) WriteTextFile(*request.report, SurveyJson(plan, result));
#ifdef VARNAK_HAVE_RENDER
  if (request.plots) WritePlots(*request.plots, plan, result);
#endif
}

}  // namespace

CLI::App* AddSurveyCommand(CLI::App& app, SurveyRequest& request, const std::string& kinds) {
  CLI::App* survey = app.add_subcommand("survey", "generate and check every floor of a range of seeds");
  survey->add_option("kind", request.kind, kinds)->required();
  survey->add_option("--floor-type", request.floorType, "floor type of a hall, signed 32-bit (default 0)");
  auto* from = survey->add_option("--from", request.from, "first seed (default 0)");
  auto* count = survey->add_option("--count", request.count, "number of seeds (default 1000000)");
  auto* step =
      survey->add_option("--step", request.step, "distance between seeds, wrapping past 4294967295 (default 1)");
  auto* allSeeds = survey->add_flag("--all-seeds", request.allSeeds, "all 4294967296 seeds")->excludes(count);
  survey
      ->add_flag("--all", request.all,
                 "every distinct floor once: seeds 0 to 2147483647 (seed s + 2147483648 gives the floor of s)")
      ->excludes(count)
      ->excludes(from)
      ->excludes(step)
      ->excludes(allSeeds);
  survey->add_option("--threads", request.threads, "worker threads (default: one per core)");
  survey->add_option("--draw-budget", request.drawBudget, "draws after which a floor is a runaway (default 1000000)");
  survey->add_option("--report", request.report, "write the report as JSON to this file");
  survey->add_option("--catalog", request.catalog, "write '<seed> <xxh3-64 of the floor file>' lines to this file");
#ifdef VARNAK_HAVE_RENDER
  survey->add_option("--plots", request.plots,
                     "write SVG plots of rooms, floor cells, draws and stairs distance into this folder");
#endif
  survey->add_flag("--digest", request.digest,
                   "print and report the sum mod 2^64 of the floors' catalog hashes, the same in any order");
  survey->add_option("--cells", request.cells, "write '<seed> <cells, one character each>' lines to this file");
  return survey;
}

int RunSurveyCommand(const SurveyRequest& request) {
  SurveyPlan plan;
  // Whole or not at all: lines go to temporary files until the survey is done.
  StreamedOutput catalog, cells;
  try {
    plan = Plan(request);
    CheckOutputs(request);
    if (request.catalog) {
      OpenLines(catalog, *request.catalog);
      plan.catalog = &catalog.Stream();
    }
    if (request.cells) {
      OpenLines(cells, *request.cells);
      plan.cells = &cells.Stream();
    }
  } catch (const BadSurvey& e) {
    std::cerr << "floorgen: " << e.message << '\n';
    return 1;
  }

  const SurveyResult result = RunSurvey(plan);
  // A broken rule outranks an output that could not be written.
  const int verdict = result.tally.violations == 0 ? 0 : kViolationExit;
  std::cout << SurveySummary(plan, result) << std::flush;
  bool lost = false;
  if (!std::cout) {
    std::cerr << "floorgen: cannot write the summary to standard output\n";
    lost = true;
  }
  try {
    WriteOutputs(request, plan, result, catalog, cells);
  } catch (const BadSurvey& e) {
    std::cerr << "floorgen: " << e.message << '\n';
    lost = true;
  }
  return verdict != 0 ? verdict : lost ? 1 : 0;
}

}  // namespace varnak::cli
