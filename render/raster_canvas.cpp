// The software drawer: coverage per pixel measured exactly across each
// sub-scanline and sampled on kSubRows of them per pixel row, so that edges
// on whole pixels (every cell's shapes) come out exact, as with cairo.

#include "render/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include <stb_image_write.h>

#include "render/font_metrics.h"

namespace varnak::render {

namespace {

constexpr int kSubRows = 64;
// Curves and circles are cut into pieces that stray less than this from them.
constexpr double kTolerance = 0.05;
// cairo's default: a corner sharper than this (length of the mitre to the
// line's width) is bevelled.
constexpr double kMiterLimit = 10;

struct Edge {
  double x0, y0, x1, y1;  // y0 < y1
  double slope;           // dx/dy
  int winding;            // +1 downwards, -1 upwards
};

// 8-bit multiplication with rounding, as pixman does it.
std::uint8_t Mul(unsigned a, unsigned b) {
  const unsigned t = a * b + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// A paint premultiplied and cut to 8 bits the way cairo hands a solid
// colour to pixman (through 16 bits a channel).
struct Source {
  std::uint8_t r, g, b, a;
};

Source SourceOf(const Paint& paint) {
  const double alpha = std::clamp(paint.alpha, 0.0, 1.0);
  const auto channel = [alpha](double value) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, where adding a half and cutting rounds right
    return static_cast<std::uint8_t>(static_cast<unsigned>(value * alpha * 65535.0 + 0.5) >> 8);
  };
  return {channel(paint.colour.r / 255.0), channel(paint.colour.g / 255.0), channel(paint.colour.b / 255.0),
          channel(1.0)};
}

class Rasterizer {
 public:
  explicit Rasterizer(RgbPixels& pixels) : pixels_(pixels) {}

  // Fills the polygons together by the non-zero rule.
  void Fill(const std::vector<std::vector<Point>>& polygons, const Paint& paint) {
    std::vector<Edge> edges;
    double top = HUGE_VAL, bottom = -HUGE_VAL, left = HUGE_VAL, right = -HUGE_VAL;
    for (const std::vector<Point>& polygon : polygons) {
      for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point a = polygon[k], b = polygon[(k + 1) % polygon.size()];
        // A point at infinity or not a number makes no edge.
        if (!std::isfinite(a.x + a.y + b.x + b.y)) continue;
        left = std::min(left, a.x), right = std::max(right, a.x);
        top = std::min(top, a.y), bottom = std::max(bottom, a.y);
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const Point p = down ? a : b, q = down ? b : a;
        edges.push_back({p.x, p.y, q.x, q.y, (q.x - p.x) / (q.y - p.y), down ? 1 : -1});
      }
    }
    if (edges.empty()) return;
    // The pixels the edges reach, cut to the picture before turning to int.
    const auto within = [](double value, int limit) {
      return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    const int y0 = within(std::floor(top), pixels_.height), y1 = within(std::ceil(bottom), pixels_.height);
    const int x0 = within(std::floor(left), pixels_.width), x1 = within(std::ceil(right), pixels_.width);
    if (y0 >= y1 || x0 >= x1) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    const Source source = SourceOf(paint);
    const auto width = static_cast<std::size_t>(x1 - x0);
    std::vector<double> partial(width + 1), full(width + 1);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
      std::fill(partial.begin(), partial.end(), 0.0);
      std::fill(full.begin(), full.end(), 0.0);
      while (next < edges.size() && edges[next].y0 < y + 1) active.push_back(&edges[next++]);
      std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
      for (int s = 0; s < kSubRows; ++s) {
        const double sy = y + (s + 0.5) / kSubRows;
        crossings.clear();
        for (const Edge* e : active) {
          if (e->y0 <= sy && sy < e->y1) crossings.emplace_back(e->x0 + (sy - e->y0) * e->slope, e->winding);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        double start = 0;
        for (const auto& [x, turn] : crossings) {
          const int before = winding;
          winding += turn;
          if (before == 0 && winding != 0) start = x;
          if (before != 0 && winding == 0) AddSpan(partial, full, start - x0, x - x0, 1.0 / kSubRows);
        }
      }
      Blend(partial, full, x0, y, source);
    }
  }

 private:
  // Adds a span's share of each pixel it crosses: `full` carries the whole
  // pixels as a running sum, `partial` the pixels at its ends.
  static void AddSpan(std::vector<double>& partial, std::vector<double>& full, double from, double to, double weight) {
    const double limit = static_cast<double>(partial.size() - 1);
    from = std::clamp(from, 0.0, limit);
    to = std::clamp(to, 0.0, limit);
    if (to <= from) return;
    const double firstWhole = std::ceil(from), lastWhole = std::floor(to);
    if (firstWhole > lastWhole) {  // within one pixel
      partial[static_cast<std::size_t>(std::floor(from))] += (to - from) * weight;
      return;
    }
    if (firstWhole > from) partial[static_cast<std::size_t>(std::floor(from))] += (firstWhole - from) * weight;
    if (to > lastWhole) partial[static_cast<std::size_t>(lastWhole)] += (to - lastWhole) * weight;
    full[static_cast<std::size_t>(firstWhole)] += weight;
    full[static_cast<std::size_t>(lastWhole)] -= weight;
  }

  void Blend(const std::vector<double>& partial, const std::vector<double>& full, int x0, int y, const Source& source) {
    double running = 0;
    std::uint8_t* row =
        pixels_.rgb.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_.width) + static_cast<std::size_t>(x0)) * 3;
    for (std::size_t i = 0; i + 1 < partial.size(); ++i) {
      running += full[i];
      const double coverage = std::clamp(running + partial[i], 0.0, 1.0);
      const auto mask = static_cast<unsigned>(std::lround(coverage * 255));
      if (mask == 0) continue;
      std::uint8_t* p = row + i * 3;
      const unsigned alpha = Mul(source.a, mask);
      const std::uint8_t channels[3] = {source.r, source.g, source.b};
      for (int c = 0; c < 3; ++c) {
        const unsigned value = Mul(channels[c], mask) + Mul(p[c], 255 - alpha);
        p[c] = static_cast<std::uint8_t>(std::min(value, 255u));
      }
    }
  }

  RgbPixels& pixels_;
};

std::vector<Point> DiscPolygon(const Disc& disc) {
  std::vector<Point> polygon;
  if (!(disc.radius > 0) || !std::isfinite(disc.radius)) return polygon;
  const double r = disc.radius;
  const int pieces =
      r <= kTolerance
          ? 8
          : std::clamp(static_cast<int>(std::ceil(std::numbers::pi / std::acos(1 - kTolerance / r))), 8, 4096);
  for (int k = 0; k < pieces; ++k) {
    const double angle = 2 * std::numbers::pi * k / pieces;
    polygon.push_back({disc.centre.x + r * std::cos(angle), disc.centre.y + r * std::sin(angle)});
  }
  return polygon;
}

Point Normal(Point a, Point b, double half) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  if (length == 0) return {0, 0};
  return {-dy / length * half, dx / length * half};
}

// The stroke of every path as quads, one a segment, whose ends meet at the
// corners' mitre points; all filled together, so an overlap is painted once.
std::vector<std::vector<Point>> StrokePolygons(const Stroke& stroke) {
  std::vector<std::vector<Point>> quads;
  const double half = stroke.width / 2;
  for (std::vector<Point> path : stroke.paths) {
    // Repeated points make no segment and no corner.
    path.erase(std::unique(path.begin(), path.end()), path.end());
    if (stroke.closed && path.size() > 1 && path.front() == path.back()) path.pop_back();
    const std::size_t n = path.size();
    if (n < 2) continue;
    const std::size_t segments = stroke.closed && n > 2 ? n : n - 1;
    // The offset at each end of each segment: its normal, or at a joined
    // corner the mitre point shared with the neighbouring segment.
    std::vector<Point> normal(segments), startOffset(segments), endOffset(segments);
    for (std::size_t k = 0; k < segments; ++k) {
      normal[k] = startOffset[k] = endOffset[k] = Normal(path[k], path[(k + 1) % n], half);
    }
    for (std::size_t k = 0; k < segments; ++k) {
      const bool joined = k + 1 < segments || (stroke.closed && n > 2);
      if (!joined) continue;
      const std::size_t after = (k + 1) % segments;
      const Point a = normal[k], b = normal[after];
      // The mitre point lies along a + b, at half / cos(turn / 2) from the corner.
      const double dot = (a.x * b.x + a.y * b.y) / (half * half);  // cos of the turn
      const double cosHalf = std::sqrt(std::max(0.0, (1 + dot) / 2));
      if (cosHalf <= 0 || 1 / cosHalf > kMiterLimit) continue;  // too sharp: the ends stay square
      const double sx = a.x + b.x, sy = a.y + b.y, length = std::hypot(sx, sy);
      if (length == 0) continue;
      const Point miter{sx / length * half / cosHalf, sy / length * half / cosHalf};
      endOffset[k] = miter;
      startOffset[after] = miter;
    }
    for (std::size_t k = 0; k < segments; ++k) {
      const Point p = path[k], q = path[(k + 1) % n];
      quads.push_back({{p.x + startOffset[k].x, p.y + startOffset[k].y},
                       {q.x + endOffset[k].x, q.y + endOffset[k].y},
                       {q.x - endOffset[k].x, q.y - endOffset[k].y},
                       {p.x - startOffset[k].x, p.y - startOffset[k].y}});
    }
  }
  return quads;
}

}  // namespace

Rgb RgbPixels::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                         3;
  return {rgb.at(at), rgb.at(at + 1), rgb.at(at + 2)};
}

RgbPixels RasterizeScene(const Scene& scene) {
  RgbPixels pixels;
  pixels.width = std::max(scene.width, 0);
  pixels.height = std::max(scene.height, 0);
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3);
  for (std::size_t i = 0; i < pixels.rgb.size(); i += 3) {
    pixels.rgb[i] = scene.background.r;
    pixels.rgb[i + 1] = scene.background.g;
    pixels.rgb[i + 2] = scene.background.b;
  }
  Rasterizer rasterizer(pixels);
  for (const SceneItem& item : scene.items) {
    std::visit(
        [&](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, Fill>) {
            rasterizer.Fill(shape.polygons, shape.paint);
          } else if constexpr (std::is_same_v<T, Disc>) {
            rasterizer.Fill({DiscPolygon(shape)}, shape.paint);
          } else if constexpr (std::is_same_v<T, Stroke>) {
            rasterizer.Fill(StrokePolygons(shape), shape.paint);
          } else {
            rasterizer.Fill(Flatten(PlacedText(shape, true), kTolerance), shape.paint);
          }
        },
        item);
  }
  return pixels;
}

std::string EncodePng(const RgbPixels& pixels) {
  std::string bytes;
  if (pixels.width <= 0 || pixels.height <= 0) return bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &bytes, pixels.width, pixels.height, 3, pixels.rgb.data(), pixels.width * 3);
  return bytes;
}

}  // namespace varnak::render
