#pragma once

// A picture described as what is drawn: filled polygons, discs, stroked lines
// and text, in pixels from the picture's top-left corner, with colours from
// the palette. Each front end only draws a description (cairo for PNG and
// SVG, the page's canvas), so a shape is defined once and looks the same
// everywhere. Nothing here needs a drawing library.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "render/fonts.h"
#include "render/tile_palette.h"

namespace varnak::render {

struct Point {
  double x, y;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Paint {
  Rgb colour;
  double alpha = 1.0;
};

// Polygons filled together in one pass (non-zero winding), so that where
// they overlap a translucent paint is not laid twice.
struct Fill {
  std::vector<std::vector<Point>> polygons;
  Paint paint;
};

struct Disc {
  Point centre;
  double radius;
  Paint paint;
};

// Straight lines through the points of each path, with butt ends; a closed
// path joins its last point to its first.
struct Stroke {
  std::vector<std::vector<Point>> paths;
  bool closed = false;
  double width = 1.0;
  Paint paint;
};

// Where `at` stands in the text. The first three are on the baseline and
// measure by advance width; kInkCentre is the centre of the letters' ink, the
// text's origin then rounded to whole pixels so that every copy of it lands
// on the same pixels.
enum class TextAnchor : std::uint8_t { kStart, kMiddle, kEnd, kInkCentre };

struct Text {
  Point at;
  std::string text;
  Font font;
  double size;  // pixels per em
  Paint paint;
  TextAnchor anchor = TextAnchor::kStart;
  // Read from bottom to top: turned a quarter counterclockwise about `at`
  // (a plot's vertical axis label).
  bool upward = false;
};

using SceneItem = std::variant<Fill, Disc, Stroke, Text>;

struct Scene {
  int width = 0;
  int height = 0;
  Rgb background{255, 255, 255};
  std::vector<SceneItem> items;  // drawn in order, later over earlier
};

// An axis-aligned rectangle as a polygon.
inline std::vector<Point> Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace varnak::render
