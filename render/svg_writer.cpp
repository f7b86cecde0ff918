// Scenes as SVG: one element an item, in the scene's order.

#include "render/svg_writer.h"

#include <cstdio>
#include <type_traits>

#include "render/font_metrics.h"

namespace varnak::render {

namespace {

// Every piece is appended to one string in call order. The attribute methods write their own
// leading space, so a caller opens the element, adds attributes in turn and closes the tag itself.
class SvgWriter {
 public:
  std::string out;

  void Number(double value) {
    char text[32];
    // Thousandths of a pixel, without trailing zeros.
    int length = std::snprintf(text, sizeof text, "%.3f", value);
    while (length > 0 && text[length - 1] == '0') --length;
    // The point stops the loop above, so 100.000 becomes "100." and then "100", never "1"; 2.500
    // becomes "2.5".
    if (length > 0 && text[length - 1] == '.') --length;
    // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0"; it is written as
    // plain 0.
    if (length == 2 && text[0] == '-' && text[1] == '0') {
      text[0] = '0';
      length = 1;
    }
    out.append(text, static_cast<std::size_t>(length));
  }

  void Pair(Point p) {
    Number(p.x);
    out += ' ';
    Number(p.y);
  }

  void Colour(Rgb colour) {
    char text[16];
    (void)std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g,
                        colour.b);  // seven characters: always fits
    out += text;
  }

  // fill="..." or stroke="...", with its opacity when not opaque.
  void Paint(const char* what, const render::Paint& paint) {
    out += ' ';
    out += what;
    out += "=\"";
    Colour(paint.colour);
    out += '"';
    // SVG takes a missing opacity as 1, so opaque paint needs no attribute.
    if (paint.alpha < 1) {
      out += ' ';
      out += what;
      out += "-opacity=\"";
      Number(paint.alpha);
      out += '"';
    }
  }

  // All the paths share one d attribute, so a fill treats them as one shape under SVG's nonzero
  // rule. A closed triangle 0,0 4,0 0,3 gives "M0 0 L4 0 L0 3 Z".
  void Polylines(const std::vector<std::vector<Point>>& paths, bool closed) {
    out += " d=\"";
    bool first = true;
    for (const std::vector<Point>& path : paths) {
      // An empty path has no M, and a Z without one would make the path data invalid.
      if (path.empty()) continue;
      for (std::size_t k = 0; k < path.size(); ++k) {
        if (!first) out += ' ';
        first = false;
        out += k == 0 ? "M" : "L";
        Pair(path[k]);
      }
      if (closed) out += " Z";
    }
    out += '"';
  }

  void Outline(const std::vector<OutlineStep>& steps) {
    out += " d=\"";
    bool first = true;
    for (const OutlineStep& step : steps) {
      // A new contour closes the one before it; the last has no move after it and is closed after
      // the loop.
      if (step.kind == OutlineStep::Kind::kMove && !first) out += " Z";
      if (!first) out += ' ';
      first = false;
      switch (step.kind) {
        case OutlineStep::Kind::kMove: out += 'M'; break;
        case OutlineStep::Kind::kLine: out += 'L'; break;
        // A quadratic curve lists its control point first; the end point is written below, as for
        // the other kinds.
        case OutlineStep::Kind::kCurve:
          out += 'Q';
          Pair(step.control);
          out += ' ';
          break;
      }
      Pair(step.to);
    }
    if (!first) out += " Z";
    out += '"';
  }
};

}  // namespace

std::string SceneSvg(const Scene& scene) {
  SvgWriter svg;
  std::string& out = svg.out;
  const std::string width = std::to_string(scene.width), height = std::to_string(scene.height);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\">\n";
  // SVG paints in document order, so the background has to come before the items.
  out += "<rect width=\"" + width + "\" height=\"" + height + "\"";
  svg.Paint("fill", {scene.background});
  out += "/>\n";
  for (const SceneItem& item : scene.items) {
    std::visit(
        [&](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, Fill>) {
            out += "<path";
            svg.Polylines(shape.polygons, true);
            svg.Paint("fill", shape.paint);
            out += "/>\n";
          } else if constexpr (std::is_same_v<T, Disc>) {
            out += "<circle cx=\"";
            svg.Number(shape.centre.x);
            out += "\" cy=\"";
            svg.Number(shape.centre.y);
            out += "\" r=\"";
            svg.Number(shape.radius);
            out += '"';
            svg.Paint("fill", shape.paint);
            out += "/>\n";
          } else if constexpr (std::is_same_v<T, Stroke>) {
            out += "<path";
            svg.Polylines(shape.paths, shape.closed);
            // Without this SVG would fill the path black, even an open one.
            out += " fill=\"none\"";
            svg.Paint("stroke", shape.paint);
            out += " stroke-width=\"";
            svg.Number(shape.width);
            out += "\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"/>\n";
          } else {
            // Whatever is not matched above is handled as text, so a new kind of item needs its
            // own branch before this one.
            const std::vector<OutlineStep> steps = PlacedText(shape);
            // This leaves only the lambda: text without outlines writes no element, and the loop
            // goes on with the next item.
            if (steps.empty()) return;
            out += "<path";
            svg.Outline(steps);
            svg.Paint("fill", shape.paint);
            out += "/>\n";
          }
        },
        item);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace varnak::render
