// The shape of every tile and the drawing of a floor, as descriptions.

#include "render/floor_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace varnak::render {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRulerColour{90, 90, 90};

// One cell of side c at (x, y), drawn as if facing north and turned by
// quarter turns clockwise about its centre. Lengths are whole pixels, so a
// turned shape lands on whole pixels too and every cell of a code looks the
// same.
class CellPen {
 public:
  CellPen(Scene& scene, int x, int y, int c, int quarterTurns)
      : scene_(scene), x_(x), y_(y), c_(c), turns_(quarterTurns & 3) {}

  int c() const { return c_; }
  int Lo(double f) const { return static_cast<int>(std::floor(f * c_)); }
  int Hi(double f) const { return static_cast<int>(std::ceil(f * c_)); }

  // A point of the unturned cell, in the picture.
  Point At(double px, double py) const {
    switch (turns_) {
      case 1: return {x_ + c_ - py, y_ + px};
      case 2: return {x_ + c_ - px, y_ + c_ - py};
      case 3: return {x_ + py, y_ + c_ - px};
      default: return {x_ + px, y_ + py};
    }
  }

  void Fill(Rgb colour, int x0, int y0, int x1, int y1) const {
    scene_.items.push_back(render::Fill{{{At(x0, y0), At(x1, y0), At(x1, y1), At(x0, y1)}}, {colour}});
  }
  void FillAll(Rgb colour) const { Fill(colour, 0, 0, c_, c_); }

  // The corridor path: a centre square and an arm to every open side.
  void Path(std::uint8_t open, Rgb colour) const {
    const int a = Lo(0.3), b = Hi(0.7);
    Fill(colour, a, a, b, b);
    if (open & kNorth) Fill(colour, a, 0, b, a);
    if (open & kSouth) Fill(colour, a, b, b, c_);
    if (open & kWest) Fill(colour, 0, a, a, b);
    if (open & kEast) Fill(colour, b, a, c_, b);
  }

  // Points in fractions of the cell's side.
  void Polygon(std::initializer_list<Point> points, Rgb colour) const {
    std::vector<Point> polygon;
    for (const Point& p : points) polygon.push_back(At(p.x * c_, p.y * c_));
    scene_.items.push_back(render::Fill{{std::move(polygon)}, {colour}});
  }

  void Disc(double radius, Rgb colour) const {
    scene_.items.push_back(render::Disc{At(c_ / 2.0, c_ / 2.0), radius * c_, {colour}});
  }

  // Letters centred on the cell, `size` ems to the cell's side; left out
  // where a cell is too small to read them.
  void Letters(std::string_view letters, double size, Rgb colour) const {
    if (letters.empty() || c_ < 10) return;
    scene_.items.push_back(
        Text{At(c_ / 2.0, c_ / 2.0), std::string(letters), Font::kTitle, size * c_, {colour}, TextAnchor::kInkCentre});
  }

 private:
  Scene& scene_;
  int x_, y_, c_, turns_;
};

void AppendShape(const CellPen& pen, const TileLook& look) {
  const int c = pen.c();
  switch (look.shape) {
    case Shape::kGround: pen.FillAll(kGroundColour); break;
    case Shape::kFloor: pen.FillAll(kFloorColour); break;
    case Shape::kWall:
      pen.FillAll(kGroundColour);
      pen.Fill(kWallColour, 0, pen.Lo(0.4), c, c);
      break;
    case Shape::kCorner:
      pen.FillAll(kGroundColour);
      pen.Fill(kWallColour, pen.Lo(0.4), pen.Lo(0.4), c, c);
      break;
    case Shape::kDoor:
      pen.FillAll(kGroundColour);
      pen.Path(kNorth | kSouth, kCorridorColour);
      pen.Fill(kWallColour, 0, pen.Lo(0.4), pen.Lo(0.3), c);
      pen.Fill(kWallColour, pen.Hi(0.7), pen.Lo(0.4), c, c);
      pen.Fill(look.colour, pen.Lo(0.3), pen.Lo(0.4), pen.Hi(0.7), pen.Hi(0.75));
      break;
    case Shape::kCorridor:
      pen.FillAll(kGroundColour);
      pen.Path(look.open, kCorridorColour);
      break;
    case Shape::kDoorway:
      pen.FillAll(kGroundColour);
      pen.Path(kNorth | kSouth, kCorridorColour);
      pen.Polygon({{0.5, 0.02}, {0.28, 0.3}, {0.72, 0.3}}, kInkColour);
      break;
    case Shape::kStub:
      pen.FillAll(kGroundColour);
      pen.Path(kSouth, kCorridorColour);
      pen.Fill(kInkColour, pen.Lo(0.2), pen.Lo(0.3) - std::max(1, c / 8), pen.Hi(0.8), pen.Lo(0.3));
      break;
    case Shape::kGuide:
      pen.FillAll(kGroundColour);
      pen.Path(look.open, kGuideColour);
      break;
    case Shape::kMark:
      pen.FillAll(kFloorColour);
      pen.Disc(0.42, look.colour);
      pen.Letters(look.letters, 0.55, kWhite);
      break;
    case Shape::kStation:
      pen.FillAll(kFloorColour);
      pen.Fill(look.colour, pen.Lo(0.08), pen.Lo(0.08), pen.Hi(0.92), pen.Hi(0.92));
      pen.Letters(look.letters, 0.42, kWhite);
      break;
    case Shape::kStairs: {
      pen.FillAll(kInkColour);
      pen.Fill(look.colour, 1, 1, c - 1, c - 1);
      const int step = std::max(1, c / 10);
      for (double y : {0.25, 0.5, 0.75}) {
        const int top = pen.Lo(y) - step / 2;
        pen.Fill(kInkColour, pen.Lo(0.15), top, pen.Hi(0.85), top + step);
      }
      break;
    }
    case Shape::kEntrance:
      pen.FillAll(kInkColour);
      pen.Fill(look.colour, 1, 1, c - 1, c - 1);
      pen.Polygon({{0.5, 0.12}, {0.15, 0.55}, {0.35, 0.55}, {0.35, 0.88}, {0.65, 0.88}, {0.65, 0.55}, {0.85, 0.55}},
                  kWhite);
      break;
  }
}

}  // namespace

void AppendCell(Scene& scene, TileTable table, std::int32_t code, int x, int y, int c) {
  if (const auto look = FindLook(table, code)) {
    AppendShape(CellPen(scene, x, y, c, look->quarterTurns), *look);
    return;
  }
  // A code the table does not know: a cross on a colour no known code has.
  CellPen(scene, x, y, c, 0).FillAll(kUnknownColour);
  scene.items.push_back(
      Stroke{{{{1.0 * x, 1.0 * y}, {1.0 * x + c, 1.0 * y + c}}, {{1.0 * x + c, 1.0 * y}, {1.0 * x, 1.0 * y + c}}},
             false,
             std::max(1.0, c / 8.0),
             {kInkColour}});
}

void AppendFloor(Scene& scene, TileTable table, std::span<const std::int32_t> cells, int side, int x, int y, int c,
                 bool rulers) {
  for (int r = 0; r < side; ++r) {
    for (int col = 0; col < side; ++col) {
      AppendCell(scene, table, cells[static_cast<std::size_t>(r * side + col)], x + col * c, y + r * c, c);
    }
  }
  // A faint line on every cell's top and left edge, for counting rows and
  // columns; cell centres stay untouched.
  Fill lines{{}, {kInkColour, 0.15}};
  for (int k = 1; k < side; ++k) {
    lines.polygons.push_back(Box(x + k * c, y, x + k * c + 1, y + side * c));
    lines.polygons.push_back(Box(x, y + k * c, x + side * c, y + k * c + 1));
  }
  if (!lines.polygons.empty()) scene.items.push_back(std::move(lines));
  scene.items.push_back(Stroke{{Box(x - 0.5, y - 0.5, x + side * c + 0.5, y + side * c + 0.5)}, true, 1, {kInkColour}});
  if (!rulers) return;

  // Row numbers on the left and column numbers on top, as a script author
  // indexes the grid: row 0 at the top, column 0 at the left.
  const double size = std::min(11.0, c * 0.5);
  for (int k = 0; k < side; ++k) {
    const std::string number = std::to_string(k);
    scene.items.push_back(
        Text{{x + k * c + c / 2.0, y - 6.0}, number, Font::kText, size, {kRulerColour}, TextAnchor::kMiddle});
    scene.items.push_back(
        Text{{x - 5.0, y + k * c + c / 2.0 + 4}, number, Font::kText, size, {kRulerColour}, TextAnchor::kEnd});
  }
}

Scene FloorScene(TileTable table, std::span<const std::int32_t> cells, int side, int c, bool rulers) {
  Scene scene;
  const int origin = FloorOrigin(rulers);
  scene.width = scene.height = origin + side * c + 1;
  AppendFloor(scene, table, cells, side, origin, origin, c, rulers);
  return scene;
}

Scene SwatchScene(TileTable table, std::int32_t code, int c) {
  Scene scene;
  scene.width = scene.height = c;
  AppendCell(scene, table, code, 0, 0, c);
  return scene;
}

}  // namespace varnak::render
