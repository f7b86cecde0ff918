// floorgen: generates the floors of the three generators from a seed, writes
// their floor files, prints their maps, draws their pictures and surveys
// ranges of seeds.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

#include "floor/floor_file.h"
#include "shell/clock_seed.h"
#include "tools/arguments.h"
#include "tools/decimal_option.h"
#include "tools/floor_kinds.h"
#include "tools/output_file.h"
#ifdef VARNAK_HAVE_RENDER
#include "render_command.h"
#endif
#include "codes_command.h"
#include "command_line.h"
#include "find_command.h"
#include "hash_command.h"
#include "survey_command.h"
#include "varnak_version.h"

namespace varnak::cli {
namespace {

// A bad argument or an output that cannot be written: one line, non-zero exit.
struct UsageError {
  std::string message;
};

struct Request {
  std::string kind;
  std::optional<std::string> seed;
  std::optional<std::string> floorType;
  std::string out;
  std::string encoding = "utf8";
#ifdef VARNAK_HAVE_RENDER
  // Wider than the picture's int: a value past int's range is reported as given.
  std::int64_t cell = kDefaultCell;
  std::int64_t sheet = 1;
#endif
};

const FloorKind& FindKind(const std::string& name) {
  for (const FloorKind& kind : FloorKinds()) {
    if (kind.name == name) return kind;
  }
  throw UsageError{UnknownKindMessage(name)};
}

// The generator, seed and floor type that the request names.
struct Resolved {
  const FloorKind* kind;
  std::uint32_t seed;
  std::optional<std::int32_t> floorType;
};

Resolved Resolve(const Request& request) {
  const FloorKind& kind = FindKind(request.kind);
  std::int32_t floorType = 0;
  if (request.floorType) {
    if (!kind.takesFloorType) throw UsageError{"--floor-type does not apply to " + request.kind};
    const auto parsed = ParseFloorType(*request.floorType);
    if (!parsed) throw UsageError{"floor type '" + *request.floorType + "' is not a signed 32-bit integer"};
    floorType = *parsed;
  }
  std::uint32_t seed = 0;
  if (request.seed) {
    const auto parsed = ParseSeed(*request.seed);
    if (!parsed) throw UsageError{"seed '" + *request.seed + "' is not a number from 0 to 4294967295"};
    seed = *parsed;
  } else {
    // As a script call with arguments 0 and 0 would: the clock alone.
    seed = DungeonCallSeed(CurrentTimeSeed(), 0, 0);
    std::cerr << "seed: " << seed << '\n';
  }
  return {&kind, seed, request.floorType ? std::optional(floorType) : std::nullopt};
}

FinishedFloor Make(const Request& request) {
  const Resolved resolved = Resolve(request);
  return resolved.kind->make(resolved.seed, resolved.floorType.value_or(0));
}

bool WriteAll(std::FILE* stream, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

void Generate(const Request& request) {
  const FinishedFloor floor = Make(request);
  const std::string text = FormatFloorFile(floor.cells, floor.side, floor.trailing);
  if (request.out == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the file's CR LF stay as they are
#endif
    if (!WriteAll(stdout, text)) throw UsageError{"cannot write the floor file to standard output"};
    return;
  }
  // A failure keeps the previous file; a device is written directly.
  if (const FileWriteOutcome outcome = WriteOutput(text, request.out); !outcome) {
    throw UsageError{"cannot write the floor file to '" + request.out + "': " + outcome.reason};
  }
}

void Map(const Request& request) {
  const FinishedFloor floor = Make(request);
  const MapEncoding encoding = request.encoding == "cp932" ? MapEncoding::kCp932 : MapEncoding::kUtf8;
#ifdef _WIN32
  // Binary like generate: a map is the same bytes (LF line ends) everywhere.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (!WriteAll(stdout, RenderMap(floor.cells, floor.side, floor.glyphs, encoding))) {
    throw UsageError{"cannot write the map to standard output"};
  }
}

#ifdef VARNAK_HAVE_RENDER
void Render(const Request& request) {
  if (request.cell < kMinCell || request.cell > kMaxCell) {
    throw UsageError{OutOfRange("--cell", request.cell, kMinCell, kMaxCell)};
  }
  if (request.sheet < 1 || request.sheet > kMaxSheet)
    throw UsageError{OutOfRange("--sheet", request.sheet, 1, kMaxSheet)};
  const Resolved resolved = Resolve(request);
  const RenderRequest render{resolved.kind,
                             resolved.seed,
                             resolved.floorType,
                             request.out,
                             static_cast<int>(request.cell),
                             static_cast<int>(request.sheet)};
  const auto error = RenderFloors(render);
  render::ReleaseDrawingCaches();
  if (error) throw UsageError{*error};
}
#endif

int Run(int argc, char** argv) {
  CLI::App app{
      "floorgen: generate, write, print and draw the floors of the plug-ins varnak (generator area), varnak2 "
      "(sector) and varnak3 (hall), exactly as their script calls write them"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("floorgen ") + kVersion, "print the version and exit");
  Request request;
  const std::string kinds = "generator: " + KindChoices();

  auto addCommon = [&](CLI::App* command) {
    command->add_option("kind", request.kind, kinds)->required();
    command->add_option("--seed", request.seed, "decimal seed 0..4294967295 (default: the clock)");
    command->add_option("--floor-type", request.floorType, "floor type of a hall, signed 32-bit (default 0)");
  };
  CLI::App* generate = app.add_subcommand("generate", "write the floor file of a generated floor");
  addCommon(generate);
  generate->add_option("--out", request.out, "output file, or - for standard output")->required();
  CLI::App* map = app.add_subcommand(
      "map", "print the plug-ins' debug text map of a generated floor (lossy: some codes print alike or not at all)");
  addCommon(map);
  map->add_option("--encoding", request.encoding,
                  "the map's bytes: utf8 (default; a Windows console shows them after chcp 65001) or cp932 "
                  "(Shift_JIS, for a console on the Japanese code page 932)")
      ->check(CLI::IsMember({"utf8", "cp932"}));
  std::string codesFormat = "md";
  CLI::App* codes = app.add_subcommand(
      "codes",
      "print every tile code of Floor.json and Floore.json: meaning, plug-ins, walkable, open sides, wall, way");
  codes
      ->add_option("--format", codesFormat,
                   "md (default: the guide's two Markdown tables), json, or csv (one row per code, UTF-8 with a "
                   "byte-order mark so that spreadsheets read the glyphs)")
      ->check(CLI::IsMember({"md", "json", "csv"}));
  SurveyRequest surveyRequest;
  CLI::App* survey = AddSurveyCommand(app, surveyRequest, kinds);
  FindRequest findRequest;
  CLI::App* find = AddFindCommand(app, findRequest, kinds);
  std::vector<std::string> hashFiles;
  CLI::App* hash = AddHashCommand(app, hashFiles);

#ifdef VARNAK_HAVE_RENDER
  CLI::App* render = app.add_subcommand("render", "draw a floor, or a sheet of floors, as a PNG or SVG picture");
  addCommon(render);
  render->add_option("--out", request.out, "picture file, .png or .svg")->required();
  render
      ->add_option("--cell", request.cell,
                   "pixels per cell, " + std::to_string(kMinCell) + " to " + std::to_string(kMaxCell) + " (default " +
                       std::to_string(kDefaultCell) + ")")
      ->transform(DecimalNumber());
  render
      ->add_option("--sheet", request.sheet,
                   "draw N floors (1 to " + std::to_string(kMaxSheet) +
                       ") from the seeds S, S+k, S+2k, ... with k = " + std::to_string(kSheetSeedStep) + ", S the seed")
      ->transform(DecimalNumber());
#endif

  // After every command: what this build lacks is answered with what to use instead.
  const AbsentFeatures absent(app, OptionalFeatures());
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "floorgen: " << ParseErrorMessage(app, absent, e) << '\n';
    return 2;
  }
  if (const auto message = absent.Used()) {
    std::cerr << "floorgen: " << *message << '\n';
    return 2;
  }

  if (survey->parsed()) return RunSurveyCommand(surveyRequest);
  if (find->parsed()) return RunFindCommand(findRequest);
  if (hash->parsed()) return RunHashCommand(hashFiles);
  if (codes->parsed()) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the same bytes everywhere
#endif
    if (!WriteAll(stdout, TileTables(codesFormat))) {
      std::cerr << "floorgen: cannot write the tile codes to standard output\n";
      return 1;
    }
    return 0;
  }
  try {
    if (generate->parsed()) Generate(request);
    if (map->parsed()) Map(request);
#ifdef VARNAK_HAVE_RENDER
    if (render->parsed()) Render(request);
#endif
  } catch (const UsageError& e) {
    std::cerr << "floorgen: " << e.message << '\n';
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace varnak::cli

int main(int argc, char** argv) {
#ifndef _WIN32
  // A standard stream that was closed stays closed to writing: a read-only
  // /dev/null holds its number, so a file opened later cannot take it and
  // receive what was meant for the stream, and a write to it still fails.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDONLY) != fd) return 1;
  }
#endif
  int exitCode = 1;
  try {
    exitCode = varnak::cli::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "floorgen: " << e.what() << '\n';
    return 1;
  }
  // Whatever a command printed must have arrived whole (help and version
  // included): a closed or full standard output is no success.
  std::cout.flush();
  if (exitCode == 0 && (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
    std::cerr << "floorgen: cannot write to standard output\n";
    return 1;
  }
  return exitCode;
}
