// Scenes written as JSON for the page.

#include "render/scene_json.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace varnak::render {

namespace {

// Turns a scene into one JSON object: its size, its background and an array of items in drawing
// order. SceneJson writes the braces, keys and commas between values itself and leaves numbers,
// strings, paints and point lists to JsonWriter. Both append to the same string, so the order of
// the calls is the order of the text, and each caller must place the separators around what a
// method writes.
class JsonWriter {
 public:
  std::string& out;

  // Ten significant digits: far finer than a pixel at any picture's size.
  // Only the largest doubles would round past the double range (which a
  // reader refuses) and keep all seventeen.
  void Number(double value) {
    char text[32];
    // The largest double, about 1.79769313486e308, would become 1.797693135e+308 with ten digits,
    // which is above the range.
    const int length = std::fabs(value) > 1e308 ? std::snprintf(text, sizeof text, "%.17g", value)
                                                : std::snprintf(text, sizeof text, "%.10g", value);
    out.append(text, static_cast<std::size_t>(length));
  }

  void String(std::string_view text) {
    out += '"';
    for (const char ch : text) {
      // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
      // control characters below; as unsigned they do not.
      const auto byte = static_cast<unsigned char>(ch);
      if (ch == '"' || ch == '\\') {
        out += '\\';
        out += ch;
      } else if (byte < 0x20) {
        char escape[8];
        (void)std::snprintf(escape, sizeof escape, "\\u%04x", byte);  // six characters: always fits
        out += escape;
      } else {
        out += ch;  // UTF-8 passes through as it is
      }
    }
    out += '"';
  }

  // Writes the key along with the value, so it belongs inside an open object. The array holds red,
  // green and blue from 0 to 255, then alpha on its own scale, where 1 is the default.
  void Paint(const render::Paint& paint) {
    out += "\"paint\":[";
    Number(paint.colour.r);
    out += ',';
    Number(paint.colour.g);
    out += ',';
    Number(paint.colour.b);
    out += ',';
    Number(paint.alpha);
    out += ']';
  }

  // Each path is a flat list of alternating x and y, not a list of pairs: Box(0, 0, 2, 1) becomes
  // [0,0,2,0,2,1,0,1]. A path without points is kept as [].
  void Paths(const std::vector<std::vector<Point>>& paths) {
    out += '[';
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (i) out += ',';
      out += '[';
      for (std::size_t k = 0; k < paths[i].size(); ++k) {
        if (k) out += ',';
        Number(paths[i][k].x);
        out += ',';
        Number(paths[i][k].y);
      }
      out += ']';
    }
    out += ']';
  }
};

const char* AnchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::kStart: return "start";
    case TextAnchor::kMiddle: return "middle";
    case TextAnchor::kEnd: return "end";
    case TextAnchor::kInkCentre: return "ink-centre";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "start";
}

}  // namespace

std::string SceneJson(const Scene& scene) {
  std::string out;
  JsonWriter json{out};
  out += "{\"width\":";
  json.Number(scene.width);
  out += ",\"height\":";
  json.Number(scene.height);
  out += ",\"background\":[";
  json.Number(scene.background.r);
  out += ',';
  json.Number(scene.background.g);
  out += ',';
  json.Number(scene.background.b);
  out += "],\"items\":[";
  bool first = true;
  for (const SceneItem& item : scene.items) {
    if (!first) out += ',';
    first = false;
    out += '{';
    // The first key, "fill", "disc", "stroke" or "text", tells a reader which kind of item it has.
    // No branch ends in a comma, because the one before the paint is added after the visit's
    // branches for all kinds.
    std::visit(
        [&](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, Fill>) {
            out += "\"fill\":";
            json.Paths(shape.polygons);
          } else if constexpr (std::is_same_v<T, Disc>) {
            out += "\"disc\":[";
            json.Number(shape.centre.x);
            out += ',';
            json.Number(shape.centre.y);
            out += ',';
            json.Number(shape.radius);
            out += ']';
          } else if constexpr (std::is_same_v<T, Stroke>) {
            out += "\"stroke\":";
            json.Paths(shape.paths);
            out += shape.closed ? ",\"closed\":true" : ",\"closed\":false";
            out += ",\"width\":";
            json.Number(shape.width);
          } else {
            // Takes what the tests above leave, which is Text; a new kind in SceneItem would land
            // here too unless it gets its own branch.
            out += "\"text\":";
            json.String(shape.text);
            out += ",\"at\":[";
            json.Number(shape.at.x);
            out += ',';
            json.Number(shape.at.y);
            out += "],\"font\":";
            // The family name is the one a page registers the font file under, so it must match
            // that registration for the text to use this font.
            json.String(FileOf(shape.font).family);
            out += ",\"size\":";
            json.Number(shape.size);
            out += ",\"anchor\":\"";
            out += AnchorName(shape.anchor);
            out += '"';
            // Left out when false, so a reader must take a missing key as level text, whereas
            // "closed" is written either way.
            if (shape.upward) out += ",\"upward\":true";
          }
          out += ',';
          json.Paint(shape.paint);
        },
        item);
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace varnak::render
