// floorgen survey: its arguments read into a survey plan, the survey run,
// and its summary, report, catalog and cells lines and plots written.
#include "survey_command.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
  CountOption count = ReadCountOption(name, *text, lo, hi);
  if (!count.error.empty()) throw BadSurvey{std::move(count.error)};
  return count.value;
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

// The plot files' names in the plots folder, in the order they are written.
std::vector<std::string> PlotFiles(const std::string& folder) {
  std::vector<std::string> files;
#ifdef VARNAK_HAVE_RENDER
  for (const char* name : kSurveyPlotNames) files.push_back((std::filesystem::path(folder) / name).string());
#else
  (void)folder;
#endif
  return files;
}

// The plots' folder is a folder, or can be made: the nearest folder above it
// that is there takes new entries, and no link on the way leads nowhere.
void CheckPlotFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  const auto bad = [&folder](const std::string& why) {
    return BadSurvey{"cannot make the folder '" + folder + "': " + why};
  };
  if (folder.empty()) throw bad("no folder name given");
  fs::path there = folder;
  std::error_code error;
  while (!fs::exists(there, error) && !error) {
    if (fs::is_symlink(fs::symlink_status(there, error))) {
      throw bad("'" + there.string() + "' is a link to '" + fs::read_symlink(there, error).string() +
                "', which is missing");
    }
    const fs::path up = there.parent_path();
    there = up.empty() || up == there ? fs::path(".") : up;
  }
  if (error) throw bad(error.message());
  if (!fs::is_directory(there, error)) throw bad("'" + there.string() + "' is a file, not a folder");
#ifndef _WIN32
  if (access(there.c_str(), W_OK | X_OK) != 0) throw bad(std::generic_category().message(errno));
#endif
}

// Every output checked before the first seed: no two lead to the same place,
// each can be written, and the plots' folder is a folder or can be made.
void CheckOutputs(const SurveyRequest& request) {
  std::vector<std::pair<std::string, std::string>> outputs;  // option, path
  const std::pair<const char*, const std::optional<std::string>*> named[] = {
      {"--report", &request.report}, {"--catalog", &request.catalog}, {"--cells", &request.cells}};
  for (const auto& [option, path] : named) {
    if (*path) outputs.emplace_back(option, **path);
  }
  if (request.plots) {
    CheckPlotFolder(*request.plots);
    // A file written where the plots' folder is to be made would leave no room for it.
    for (const auto& [option, path] : outputs) {
      if (SameOutput(path, *request.plots)) {
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): built once, to be thrown
        throw BadSurvey{option + " names the plots' folder: '" + path + "' and '" + *request.plots + "'"};
      }
    }
    for (std::string& file : PlotFiles(*request.plots)) outputs.emplace_back("--plots", std::move(file));
  }
  // Two outputs in one place would mix or overwrite each other.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const auto& [option, path] = outputs[i];
      const auto& [otherOption, otherPath] = outputs[j];
      if (!SameOutput(path, otherPath)) continue;
      if (OutputDescriptor(path) == 1) {
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): built once, to be thrown
        throw BadSurvey{option + " and " + otherOption + " cannot both write to standard output"};
      }
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): built once, to be thrown
      throw BadSurvey{option + " and " + otherOption + " name the same file: '" + path + "' and '" + otherPath + "'"};
    }
  }
  namespace fs = std::filesystem;
  for (const auto& [option, path] : outputs) {
    // A plot in a folder still to be made is a new name there.
    std::error_code error;
    if (option == "--plots" && !fs::is_directory(*request.plots, error)) continue;
    if (const OutputLookup lookup = LookUpOutput(path); !lookup.place) {
      throw BadSurvey{"cannot write '" + path + "': " + lookup.reason};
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
// writing with its message, and the files not yet put in place are left as
// they were.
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
  survey->add_option("--cells", request.cells,
                     "write '<seed> <cells>' lines to this file: the cells row by row, one character per code "
                     "(0-9, A-Z, a-z for 0 to 61)");
  return survey;
}

int RunSurveyCommand(const SurveyRequest& request) {
#ifndef _WIN32
  // A closed reader is a failed write to report, not the end of the process.
  // (signal fails only for a signal number that does not exist.)
  (void)std::signal(SIGPIPE, SIG_IGN);
#endif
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
  // The files first: a reader that went away costs the summary, not the work.
  bool lost = false;
  try {
    WriteOutputs(request, plan, result, catalog, cells);
  } catch (const BadSurvey& e) {
    std::cerr << "floorgen: " << e.message << '\n';
    lost = true;
  }
  std::cout << SurveySummary(plan, result) << std::flush;
  if (!std::cout) {
    std::cerr << "floorgen: cannot write the summary to standard output\n";
    lost = true;
  }
  return verdict != 0 ? verdict : lost ? 1 : 0;
}

}  // namespace varnak::cli
