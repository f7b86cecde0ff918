// The survey's judge against the rules as they read, cell by cell
// (survey/reference): any grid of 1 to 32 rows and columns, any codes, any
// family, floor type and drawn hall outline must break the same rules and
// measure the same open cells and steps from the entrance to the stairs.
// The judge's walk keeps the grid in registers in groups of rows; the
// reference walks breadth first from a queue.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "floor/tile_codes.h"
#include "fuzz/fuzz_input.h"
#include "survey/reference/judge_floor.h"
#include "survey/survey_rules.h"

using varnak::fuzz::FuzzInput;
using varnak::fuzz::Require;
namespace cli = varnak::cli;

namespace {

// Half the bytes give a floor cell, so that walks are long; the others
// every code from -20 to 107, the sets' edges and the stairs and entrance
// among them.
std::int32_t CodeOf(std::uint8_t byte) { return byte % 2 == 0 ? varnak::TILE_FLOOR : byte / 2 - 20; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const int side = 1 + input.Take<std::uint8_t>() % 32;
  const std::uint8_t kind = input.Take<std::uint8_t>();
  const auto family = static_cast<cli::FloorFamily>(kind % 3);
  const std::int32_t floorType = kind / 3 % 4;
  const cli::HallShape hall{input.Take<std::uint8_t>() % 34, input.Take<std::uint8_t>() % 34};
  std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side));
  for (auto& cell : cells) cell = CodeOf(input.Take<std::uint8_t>());

  const cli::FloorVerdict fast = cli::JudgeFloor(family, floorType, cells, side, hall);
  const cli::FloorVerdict plain = cli::reference::JudgeFloor(family, floorType, cells, side, hall);
  const std::string what = "side " + std::to_string(side) + ", family " + std::to_string(kind % 3);
  Require(fast.broken == plain.broken, what + ": the same rules broken");
  Require(fast.measures.openCells == plain.measures.openCells, what + ": the same open cells");
  Require(fast.measures.stairsDistance == plain.measures.stairsDistance,
          what + ": the same steps to the stairs, " + std::to_string(fast.measures.stairsDistance) + " against " +
              std::to_string(plain.measures.stairsDistance));
  Require(fast.measures.bare == plain.measures.bare, what + ": the same bare hall");
  return 0;
}
