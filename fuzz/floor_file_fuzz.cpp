// The page's reading of an opened floor file, its C++ half: the file's bytes
// hashed as the catalog hashes them, the numbers read from it formatted back
// into the plug-in's text (to compare the file with) and drawn as a scene.
// Any numbers a file may hold, at either side, must give text that reads
// back as the same numbers in the page's order, and a scene that is JSON.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "floor/floor_file.h"
#include "fuzz/fuzz_input.h"
#include "render/floor_scene.h"
#include "render/scene_json.h"
#include "tools/floor_hash.h"

using varnak::fuzz::Require;

namespace {

void CheckHash(std::string_view bytes) {
  const std::string line = varnak::cli::CatalogLine(0, varnak::cli::FloorFileHash(bytes));
  Require(line.size() == 18 && line.starts_with("0 "), "catalog line of the bytes is '0 ' and 16 digits: " + line);
  Require(line.find_first_not_of("0123456789abcdef", 2) == std::string::npos, "hash digits are lower-case hex");
}

void CheckText(const std::vector<std::int32_t>& cells, int side, std::int32_t trailing) {
  const std::string text = varnak::FormatFloorFile(cells, side, trailing);
  // The stack buffer of a plug-in call is exactly this large.
  std::vector<char> buffer(varnak::FloorTextCapacity(side));
  const std::size_t length = varnak::FormatFloorText(cells, side, trailing, buffer);
  Require(std::string_view(buffer.data(), length) == text, "stack text equals the string text");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') Require(i > 0 && text[i - 1] == '\r', "every line ends in CR LF");
  }
  const nlohmann::json json = nlohmann::json::parse(text);  // throws, and so fails, on bad JSON
  const nlohmann::json& values = json.at("intList").at("dungeonvalue");
  const std::size_t count = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  Require(values.size() == count + 1, "the list holds side x side and one numbers");
  for (std::size_t k = 0; k < count; ++k) {
    // The page's order: column by column from the left, each from the bottom row up.
    const std::size_t row = static_cast<std::size_t>(side) - 1 - k % static_cast<std::size_t>(side);
    const std::size_t column = k / static_cast<std::size_t>(side);
    Require(values[k].get<std::int64_t>() == cells[row * static_cast<std::size_t>(side) + column],
            "number " + std::to_string(k) + " is its cell");
  }
  Require(values[count].get<std::int64_t>() == trailing, "the last number is the trailing value");
}

void CheckScene(const std::vector<std::int32_t>& cells, int side, bool hall, int c, bool rulers) {
  const varnak::render::TileTable table = hall ? varnak::render::TileTable::kHall : varnak::render::TileTable::kDungeon;
  const varnak::render::Scene scene = varnak::render::FloorScene(table, cells, side, c, rulers);
  // The items' round trip is scene_json's; here the scene need only be JSON.
  Require(nlohmann::json::accept(varnak::render::SceneJson(scene)), "the scene is JSON");
  const int reach = varnak::render::FloorOrigin(rulers) + side * c;
  Require(scene.width >= reach && scene.height >= reach, "the floor lies inside the scene");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckHash({reinterpret_cast<const char*>(data), size});
  varnak::fuzz::FuzzInput input(data, size);
  const auto shape = input.Take<std::uint8_t>();
  const bool hall = (shape & 1) != 0;
  const bool rulers = (shape & 2) != 0;
  const int c = 1 + (shape >> 2) % 16;
  const int side = hall ? 15 : 24;
  const auto trailing = input.Take<std::int32_t>();
  // The numbers of a file, cycled when the input is shorter than a floor.
  std::vector<std::int32_t> numbers;
  while (!input.Empty() && numbers.size() < static_cast<std::size_t>(side * side)) {
    numbers.push_back(input.Take<std::int32_t>());
  }
  std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side), 0);
  for (std::size_t i = 0; i < cells.size() && !numbers.empty(); ++i) cells[i] = numbers[i % numbers.size()];
  CheckText(cells, side, trailing);
  CheckScene(cells, side, hall, c, rulers);
  return 0;
}
