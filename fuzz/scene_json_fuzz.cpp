// Scenes as JSON for the page's canvas: whatever a scene holds (any finite
// coordinates, any text with quotes, backslashes and control characters,
// every font, anchor and flag), the text is JSON that gives back the scene's
// values, numbers to their ten significant digits.
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "render/scene.h"
#include "render/scene_json.h"

using nlohmann::json;
using varnak::fuzz::FuzzInput;
using varnak::fuzz::Require;
namespace render = varnak::render;

namespace {

// Any finite double: raw bits where they are finite, a scaled whole number
// where not, so both extremes and plain pixel values come up.
double Number(FuzzInput& input) {
  // The eight raw bytes come first. Only when they spell an infinity or a NaN, which JSON cannot
  // hold, are four more taken. Dividing by 64 is exact in a double, so 96 gives 1.5.
  const auto raw = input.Take<double>();
  if (std::isfinite(raw)) return raw;
  return static_cast<double>(input.Take<std::int32_t>()) / 64.0;
}

// UTF-8 text: a byte below 0x80 is that character (quotes, backslashes,
// controls, DEL), any other byte is followed by two that give a code point
// of the first plane (surrogates skipped), letters of every script.
std::string Utf8(FuzzInput& input) {
  std::string text;
  // At most 23 rounds. A skipped surrogate uses up its round, so the text may hold fewer
  // characters.
  const int length = input.Take<std::uint8_t>() % 24;
  for (int i = 0; i < length; ++i) {
    const auto lead = input.Take<std::uint8_t>();
    // The branches below go by cp, not by lead: two bytes can also give a value below 0x80, which
    // must then be written as one byte.
    const std::uint32_t cp = lead < 0x80 ? lead : input.Take<std::uint16_t>();
    // Surrogates have no valid UTF-8 form, and the JSON parser refuses text with ill-formed UTF-8.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x80) {
      text += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
      text += static_cast<char>(0xC0 | (cp >> 6));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      text += static_cast<char>(0xE0 | (cp >> 12));
      text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return text;
}

render::Rgb Colour(FuzzInput& input) {
  // Braces evaluate their elements from left to right, unlike the arguments of a call, so the same
  // input gives the same scene under every compiler. The other braced values built from input rely
  // on this too.
  return {input.Take<std::uint8_t>(), input.Take<std::uint8_t>(), input.Take<std::uint8_t>()};
}

render::Paint PaintOf(FuzzInput& input) { return {Colour(input), Number(input)}; }

render::Point PointOf(FuzzInput& input) { return {Number(input), Number(input)}; }

std::vector<std::vector<render::Point>> Paths(FuzzInput& input) {
  // Zero to three paths of zero to five points each: an empty list and an empty path are cases the
  // writer must handle too.
  std::vector<std::vector<render::Point>> paths(input.Take<std::uint8_t>() % 4);
  for (auto& path : paths) {
    path.resize(input.Take<std::uint8_t>() % 6);
    for (auto& point : path) point = PointOf(input);
  }
  return paths;
}

// Within the ten significant digits that the text keeps.
bool Near(const json& value, double expected) {
  // Tested first because get<double> throws on null or a string; false lets the caller fail with
  // its own message.
  if (!value.is_number()) return false;
  const double got = value.get<double>();
  // Rounding to ten significant digits moves a value by at most 5e-10 of its size, half of what is
  // allowed. 1234567.89125 may come back as 1234567.891: off by 0.00025, with about 0.0012
  // allowed. For an expected zero the tolerance is zero.
  return std::fabs(got - expected) <= 1e-9 * std::fabs(expected) || got == expected;
}

void CheckPaint(const json& item, const render::Paint& paint) {
  const json& p = item.at("paint");
  // The size is tested before any index, as operator[] on a const json array does not check its
  // range. Colour parts are whole numbers and must match exactly; only alpha goes through Near.
  Require(p.size() == 4 && p[0] == paint.colour.r && p[1] == paint.colour.g && p[2] == paint.colour.b,
          "paint colour survives");
  Require(Near(p[3], paint.alpha), "paint alpha survives");
}

void CheckPaths(const json& written, const std::vector<std::vector<render::Point>>& paths) {
  Require(written.size() == paths.size(), "every path is written");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // A path is one flat array, x0, y0, x1, y1 and so on, so three points make six numbers and
    // point k stands at 2k and 2k + 1.
    Require(written[i].size() == 2 * paths[i].size(), "every point is written as x, y");
    for (std::size_t k = 0; k < paths[i].size(); ++k) {
      Require(Near(written[i][2 * k], paths[i][k].x) && Near(written[i][2 * k + 1], paths[i][k].y),
              "a path's point survives");
    }
  }
}

// Indexed by the numeric value of render::TextAnchor, so the order here must follow that enum's.
const char* const kAnchors[] = {"start", "middle", "end", "ink-centre"};

void CheckItem(const json& written, const render::SceneItem& item) {
  // The type held by the variant decides which key must be there; at() throws when it is missing,
  // which ends the run as a failure too. The last branch takes whatever is not a fill, disc or
  // stroke as text, so a new kind of item needs a branch of its own before it.
  std::visit(
      [&](const auto& shape) {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, render::Fill>) {
          CheckPaths(written.at("fill"), shape.polygons);
        } else if constexpr (std::is_same_v<T, render::Disc>) {
          const json& disc = written.at("disc");
          Require(disc.size() == 3 && Near(disc[0], shape.centre.x) && Near(disc[1], shape.centre.y) &&
                      Near(disc[2], shape.radius),
                  "a disc survives");
        } else if constexpr (std::is_same_v<T, render::Stroke>) {
          CheckPaths(written.at("stroke"), shape.paths);
          Require(written.at("closed") == shape.closed && Near(written.at("width"), shape.width), "a stroke survives");
        } else {
          // The parser has already undone the escapes, so this compares the characters themselves.
          Require(written.at("text") == shape.text, "text survives byte for byte");
          Require(written.at("font") == render::FileOf(shape.font).family, "the font's family is named");
          Require(written.at("anchor") == kAnchors[static_cast<int>(shape.anchor)], "the anchor is named");
          Require(Near(written.at("size"), shape.size), "text size survives");
          Require(Near(written.at("at")[0], shape.at.x) && Near(written.at("at")[1], shape.at.y),
                  "text place survives");
          // A missing key counts as false here.
          Require(written.value("upward", false) == shape.upward, "upward is written exactly when set");
        }
        // Outside the branches, since every kind of item carries a paint.
        CheckPaint(written, shape.paint);
      },
      item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  render::Scene scene;
  scene.width = input.Take<std::int32_t>();
  scene.height = input.Take<std::int32_t>();
  scene.background = Colour(input);
  // The cap of 32 items bounds the work for one input. Emptiness is tested only between items, so
  // an item once begun is built to its end.
  while (!input.Empty() && scene.items.size() < 32) {
    switch (input.Take<std::uint8_t>() % 4) {
      case 0: scene.items.emplace_back(render::Fill{Paths(input), PaintOf(input)}); break;
      case 1: scene.items.emplace_back(render::Disc{PointOf(input), Number(input), PaintOf(input)}); break;
      case 2: {
        render::Stroke stroke{Paths(input), (input.Take<std::uint8_t>() & 1) != 0, Number(input), PaintOf(input)};
        scene.items.emplace_back(std::move(stroke));
        break;
      }
      default: {
        // One byte sets three things: the font from the whole byte modulo 3, the anchor from bits
        // 2 and 3, upward from bit 4. 0x1D gives font 2, anchor 3 and upward set.
        const auto flags = input.Take<std::uint8_t>();
        render::Text text{PointOf(input),     Utf8(input),    static_cast<render::Font>(flags % 3),
                          Number(input),      PaintOf(input), static_cast<render::TextAnchor>((flags >> 2) % 4),
                          (flags & 0x10) != 0};
        scene.items.emplace_back(std::move(text));
      }
    }
  }
  const json written = json::parse(render::SceneJson(scene));  // throws, and so fails, on bad JSON
  Require(written.at("width") == scene.width && written.at("height") == scene.height, "scene size survives");
  Require(written.at("background") == json({scene.background.r, scene.background.g, scene.background.b}),
          "background survives");
  const json& items = written.at("items");
  // Equal counts come first, so that the loop's index is valid in both lists; items must also keep
  // their order.
  Require(items.size() == scene.items.size(), "every item is written");
  for (std::size_t i = 0; i < items.size(); ++i) CheckItem(items[i], scene.items[i]);
  return 0;
}
