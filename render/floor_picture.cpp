#include "floor_picture.h"

#include <algorithm>
#include <cmath>

#include "cairo_canvas.h"

namespace varnak::render {

namespace {

constexpr int kMargin = 16;
constexpr int kHeaderHeight = 52;  // title and command lines
constexpr int kLabelHeight = 18;   // a floor's label on a sheet
constexpr int kRuler = 22;         // row and column numbers beside a single floor
constexpr int kGap = 16;
constexpr int kLegendCell = 18;
constexpr int kLegendRow = 22;
constexpr double kLegendTextSize = 12;
constexpr double kTitleSize = 16;
constexpr double kCommandSize = 12;

std::string LegendText(const TileLook& look) { return std::to_string(look.code) + "  " + std::string(look.words); }

int Columns(std::size_t floors) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(floors))));
}

bool OnSheet(const FloorPicture& picture) { return picture.floors.size() > 1; }

// Drawing inside one cell of side c whose top-left corner is the origin.
// Coordinates are whole pixels, so that a shape turned about the cell's
// centre lands on the same pixels and every cell of one code looks the same.
class CellPen {
 public:
  CellPen(cairo_t* cr, int c) : cr_(cr), c_(c) {}

  int Lo(double f) const { return static_cast<int>(std::floor(f * c_)); }
  int Hi(double f) const { return static_cast<int>(std::ceil(f * c_)); }

  void Fill(Rgb colour, int x0, int y0, int x1, int y1) const {
    SetColour(cr_, colour);
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr_);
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

  void Polygon(std::initializer_list<std::pair<double, double>> points, Rgb colour) const {
    for (const auto& [x, y] : points) cairo_line_to(cr_, x * c_, y * c_);
    cairo_close_path(cr_);
    SetColour(cr_, colour);
    cairo_fill(cr_);
  }

  void Letters(std::string_view letters, double size, Rgb colour) const {
    if (letters.empty() || c_ < 10) return;
    const std::string text(letters);
    SelectFont(cr_, Font::kTitle, size * c_);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    SetColour(cr_, colour);
    // Whole-pixel placement: every cell of a code gets the same pixels.
    DrawText(cr_, std::round(c_ / 2.0 - e.x_bearing - e.width / 2),
             std::round(c_ / 2.0 - e.y_bearing - e.height / 2), text);
  }

  int c() const { return c_; }
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
  int c_;
};

// Turns the cell's drawing by quarter turns clockwise about its centre, with
// exact matrix entries.
void TurnCell(cairo_t* cr, int c, int quarterTurns) {
  static constexpr double kCos[] = {1, 0, -1, 0};
  static constexpr double kSin[] = {0, 1, 0, -1};
  const double cs = kCos[quarterTurns & 3], sn = kSin[quarterTurns & 3];
  const double h = c / 2.0;
  // x' = cs x - sn y + tx, y' = sn x + cs y + ty, centre fixed.
  cairo_matrix_t m;
  cairo_matrix_init(&m, cs, sn, -sn, cs, h - cs * h + sn * h, h - sn * h - cs * h);
  cairo_transform(cr, &m);
}

void DrawShape(const CellPen& pen, const TileLook& look) {
  switch (look.shape) {
    case Shape::kGround:
      pen.FillAll(kGroundColour);
      break;
    case Shape::kFloor:
      pen.FillAll(kFloorColour);
      break;
    case Shape::kWall:
      pen.FillAll(kGroundColour);
      pen.Fill(kWallColour, 0, pen.Lo(0.4), pen.c(), pen.c());
      break;
    case Shape::kCorner:
      pen.FillAll(kGroundColour);
      pen.Fill(kWallColour, pen.Lo(0.4), pen.Lo(0.4), pen.c(), pen.c());
      break;
    case Shape::kDoor:
      pen.FillAll(kGroundColour);
      pen.Path(kNorth | kSouth, kCorridorColour);
      pen.Fill(kWallColour, 0, pen.Lo(0.4), pen.Lo(0.3), pen.c());
      pen.Fill(kWallColour, pen.Hi(0.7), pen.Lo(0.4), pen.c(), pen.c());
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
      pen.Fill(kInkColour, pen.Lo(0.2), pen.Lo(0.3) - std::max(1, pen.c() / 8), pen.Hi(0.8), pen.Lo(0.3));
      break;
    case Shape::kGuide:
      pen.FillAll(kGroundColour);
      pen.Path(look.open, kGuideColour);
      break;
    case Shape::kMark:
      pen.FillAll(kFloorColour);
      cairo_arc(pen.cr(), pen.c() / 2.0, pen.c() / 2.0, 0.42 * pen.c(), 0, 2 * M_PI);
      SetColour(pen.cr(), look.colour);
      cairo_fill(pen.cr());
      pen.Letters(look.letters, 0.55, {255, 255, 255});
      break;
    case Shape::kStation:
      pen.FillAll(kFloorColour);
      pen.Fill(look.colour, pen.Lo(0.08), pen.Lo(0.08), pen.Hi(0.92), pen.Hi(0.92));
      pen.Letters(look.letters, 0.42, {255, 255, 255});
      break;
    case Shape::kStairs: {
      pen.FillAll(kInkColour);
      pen.Fill(look.colour, 1, 1, pen.c() - 1, pen.c() - 1);
      const int step = std::max(1, pen.c() / 10);
      for (double y : {0.25, 0.5, 0.75}) {
        const int top = pen.Lo(y) - step / 2;
        pen.Fill(kInkColour, pen.Lo(0.15), top, pen.Hi(0.85), top + step);
      }
      break;
    }
    case Shape::kEntrance:
      pen.FillAll(kInkColour);
      pen.Fill(look.colour, 1, 1, pen.c() - 1, pen.c() - 1);
      pen.Polygon({{0.5, 0.12}, {0.15, 0.55}, {0.35, 0.55}, {0.35, 0.88}, {0.65, 0.88}, {0.65, 0.55}, {0.85, 0.55}},
                  {255, 255, 255});
      break;
  }
}

void DrawCell(cairo_t* cr, TileTable table, std::int32_t code, int x, int y, int c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const CellPen pen(cr, c);
  if (const auto look = FindLook(table, code)) {
    TurnCell(cr, c, look->quarterTurns);
    DrawShape(pen, *look);
  } else {
    pen.FillAll(kUnknownColour);
    cairo_set_line_width(cr, std::max(1.0, c / 8.0));
    SetColour(cr, kInkColour);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, c, c);
    cairo_move_to(cr, c, 0);
    cairo_line_to(cr, 0, c);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawFloor(cairo_t* cr, TileTable table, const FloorView& floor, int x, int y, int c) {
  for (int r = 0; r < floor.side; ++r) {
    for (int col = 0; col < floor.side; ++col) {
      DrawCell(cr, table, floor.cells[static_cast<std::size_t>(r * floor.side + col)], x + col * c, y + r * c, c);
    }
  }
  // A faint line on every cell's top and left edge, for counting rows and
  // columns; cell centres stay untouched.
  SetColour(cr, kInkColour, 0.15);
  for (int k = 1; k < floor.side; ++k) {
    cairo_rectangle(cr, x + k * c, y, 1, floor.side * c);
    cairo_rectangle(cr, x, y + k * c, floor.side * c, 1);
  }
  cairo_fill(cr);
  SetColour(cr, kInkColour);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, x - 0.5, y - 0.5, floor.side * c + 1, floor.side * c + 1);
  cairo_stroke(cr);
}

// Row numbers on the left and column numbers on top, as a script author
// indexes the grid: row 0 at the top, column 0 at the left.
void DrawRulers(cairo_t* cr, int side, int x, int y, int c) {
  SelectFont(cr, Font::kText, std::min(11.0, c * 0.5));
  SetColour(cr, {90, 90, 90});
  for (int k = 0; k < side; ++k) {
    const std::string number = std::to_string(k);
    DrawText(cr, x + k * c + (c - TextWidth(cr, number)) / 2, y - 6, number);
    DrawText(cr, x - 5 - TextWidth(cr, number), y + k * c + c / 2.0 + 4, number);
  }
}

}  // namespace

PictureLayout LayOut(const FloorPicture& picture) {
  PictureLayout layout;
  const int c = picture.cell;
  const int columns = std::max(1, Columns(picture.floors.size()));
  const int rows = (static_cast<int>(picture.floors.size()) + columns - 1) / columns;
  const int side = picture.floors.empty() ? 0 : picture.floors.front().side;
  const int label = OnSheet(picture) ? kLabelHeight : 0;
  layout.rulers = !OnSheet(picture) && c >= 12;
  const int ruler = layout.rulers ? kRuler : 0;
  const int slotWidth = ruler + side * c + kGap;
  const int slotHeight = label + ruler + side * c + kGap;
  const int top = kMargin + kHeaderHeight;
  for (std::size_t i = 0; i < picture.floors.size(); ++i) {
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    layout.floorX.push_back(kMargin + column * slotWidth + ruler);
    layout.floorY.push_back(top + row * slotHeight + label + ruler);
  }
  const int floorsWidth = columns * slotWidth - kGap;

  // The legend names every code on show, in the table's order.
  int textWidth = 0;
  for (const TileLook& look : Looks(picture.table)) {
    const bool shown = std::any_of(picture.floors.begin(), picture.floors.end(), [&](const FloorView& f) {
      return std::find(f.cells.begin(), f.cells.end(), look.code) != f.cells.end();
    });
    if (!shown) continue;
    layout.legendCodes.push_back(look.code);
    textWidth = std::max(textWidth, static_cast<int>(std::ceil(MeasureText(Font::kText, kLegendTextSize, LegendText(look)))));
  }
  layout.legendColumnWidth = kLegendCell + 8 + textWidth + kGap;
  layout.legendColumns = std::max(2, floorsWidth / layout.legendColumnWidth);
  const int legendRows =
      (static_cast<int>(layout.legendCodes.size()) + layout.legendColumns - 1) / layout.legendColumns;
  layout.legendTop = top + rows * slotHeight;

  const int headerWidth = static_cast<int>(std::ceil(std::max(MeasureText(Font::kTitle, kTitleSize, picture.title),
                                                              MeasureText(Font::kMono, kCommandSize, picture.command))));
  layout.width = 2 * kMargin + std::max({floorsWidth, layout.legendColumns * layout.legendColumnWidth - kGap, headerWidth});
  layout.height = layout.legendTop + legendRows * kLegendRow + kMargin;
  return layout;
}

Image DrawFloorPicture(const FloorPicture& picture, ImageFormat format) {
  const PictureLayout layout = LayOut(picture);
  Canvas canvas(format, layout.width, layout.height);
  cairo_t* cr = canvas.cr();
  SetColour(cr, {255, 255, 255});
  cairo_paint(cr);

  SetColour(cr, kInkColour);
  SelectFont(cr, Font::kTitle, kTitleSize);
  DrawText(cr, kMargin, kMargin + 16, picture.title);
  SelectFont(cr, Font::kMono, kCommandSize);
  SetColour(cr, {70, 70, 70});
  DrawText(cr, kMargin, kMargin + 38, picture.command);

  for (std::size_t i = 0; i < picture.floors.size(); ++i) {
    const FloorView& floor = picture.floors[i];
    if (OnSheet(picture)) {
      SelectFont(cr, Font::kText, 12);
      SetColour(cr, kInkColour);
      DrawText(cr, layout.floorX[i], layout.floorY[i] - 5, floor.label);
    }
    DrawFloor(cr, picture.table, floor, layout.floorX[i], layout.floorY[i], picture.cell);
    if (layout.rulers) DrawRulers(cr, floor.side, layout.floorX[i], layout.floorY[i], picture.cell);
  }

  SelectFont(cr, Font::kText, kLegendTextSize);
  for (std::size_t i = 0; i < layout.legendCodes.size(); ++i) {
    const int rows = (static_cast<int>(layout.legendCodes.size()) + layout.legendColumns - 1) / layout.legendColumns;
    const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    const int x = kMargin + column * layout.legendColumnWidth;
    const int y = layout.legendTop + row * kLegendRow;
    const std::int32_t code = layout.legendCodes[i];
    DrawCell(cr, picture.table, code, x, y, kLegendCell);
    SetColour(cr, kInkColour, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x - 0.5, y - 0.5, kLegendCell + 1, kLegendCell + 1);
    cairo_stroke(cr);
    SelectFont(cr, Font::kText, kLegendTextSize);
    SetColour(cr, kInkColour);
    DrawText(cr, x + kLegendCell + 8, y + 13, LegendText(*FindLook(picture.table, code)));
  }
  return canvas.Finish();
}

}  // namespace varnak::render
