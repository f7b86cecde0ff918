// The layout of a floor picture or sheet, its description, and its drawing
// with the build's drawer.

#include "render/floor_picture.h"

#include <algorithm>
#include <cmath>

#include "render/drawing.h"
#include "render/floor_scene.h"

namespace varnak::render {

namespace {

// Plans where the floors, their labels and the legend go, turns that plan into a Scene and hands
// the scene to the build's drawer. LayOut only computes positions; DescribePicture calls it and
// places floors and legend entries by its numbers, so a change to a size or gap must suit both.
// Text is measured with the same font and size constants it is drawn with, which keeps the
// reserved widths true.
constexpr int kMargin = 16;
constexpr int kHeaderHeight = 52;  // title and command lines
constexpr int kLabelHeight = 18;   // a floor's label on a sheet
constexpr int kGap = 16;
constexpr int kLegendRow = 22;
constexpr double kLegendTextSize = 12;
constexpr double kTitleSize = 16;
constexpr double kCommandSize = 12;
constexpr double kLabelSize = 12;
constexpr int kLabelSpace = 8;  // at least this between the end of a label and the next

std::string LegendText(const TileLook& look) { return std::to_string(look.code) + "  " + std::string(look.words); }

// A near-square grid: 5 floors give ceil(2.24) = 3 columns. No floors give 0, which LayOut raises
// to 1 before dividing by it.
int Columns(std::size_t floors) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(floors)))); }

bool OnSheet(const FloorPicture& picture) { return picture.floors.size() > 1; }

}  // namespace

PictureLayout LayOut(const FloorPicture& picture) {
  PictureLayout layout;
  const int c = picture.cell;
  const int columns = std::max(1, Columns(picture.floors.size()));
  const int rows = (static_cast<int>(picture.floors.size()) + columns - 1) / columns;
  // Every slot is sized from the first floor, so the floors of a sheet must share one side length.
  const int side = picture.floors.empty() ? 0 : picture.floors.front().side;
  const int label = OnSheet(picture) ? kLabelHeight : 0;
  layout.rulers = !OnSheet(picture) && c >= 12;
  const int ruler = layout.rulers ? kRulerRoom : 0;
  // A slot is a floor with its rulers and trailing gap. A single floor of side 10 at 24 pixels
  // takes 22 + 240 + 16 = 278 pixels across, with cell (0, 0) at (38, 90).
  const int slotWidth = ruler + side * c + kGap;
  const int slotHeight = label + ruler + side * c + kGap;
  const int top = kMargin + kHeaderHeight;
  for (std::size_t i = 0; i < picture.floors.size(); ++i) {
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    layout.floorX.push_back(kMargin + column * slotWidth + ruler);
    layout.floorY.push_back(top + row * slotHeight + label + ruler);
  }
  const int floorsWidth = columns * slotWidth - kGap;
  // Labels that would run into the next floor's are left out.
  double widestLabel = 0;
  for (const FloorView& floor : picture.floors) {
    widestLabel = std::max(widestLabel, MeasureText(Font::kText, kLabelSize, floor.label));
  }
  // The slot's width includes the gap, so a label may reach past its floor. One label too wide
  // drops them all, while their room in slotHeight stays.
  layout.labels = OnSheet(picture) && widestLabel + kLabelSpace <= slotWidth;

  // The legend names every code on show, in the table's order.
  int textWidth = 0;
  for (const TileLook& look : Looks(picture.table)) {
    const bool shown = std::any_of(picture.floors.begin(), picture.floors.end(), [&](const FloorView& f) {
      return std::find(f.cells.begin(), f.cells.end(), look.code) != f.cells.end();
    });
    if (!shown) continue;
    layout.legendCodes.push_back(look.code);
    textWidth =
        std::max(textWidth, static_cast<int>(std::ceil(MeasureText(Font::kText, kLegendTextSize, LegendText(look)))));
  }
  layout.legendColumnWidth = kLegendCell + 8 + textWidth + kGap;
  layout.legendColumns = std::max(2, floorsWidth / layout.legendColumnWidth);
  const int legendRows = (static_cast<int>(layout.legendCodes.size()) + layout.legendColumns - 1) /
                         layout.legendColumns;
  layout.legendTop = top + rows * slotHeight;
  // Down each column, then on to the next.
  for (int i = 0; i < static_cast<int>(layout.legendCodes.size()); ++i) {
    // With 7 codes in 3 columns there are 3 rows, and index 4 lands in column 4 / 3 = 1, row 4 % 3
    // = 1. Without codes legendRows is 0, but the loop then never divides by it.
    layout.legendX.push_back(kMargin + i / legendRows * layout.legendColumnWidth);
    layout.legendY.push_back(layout.legendTop + i % legendRows * kLegendRow);
  }

  const int headerWidth = static_cast<int>(std::ceil(std::max(
      MeasureText(Font::kTitle, kTitleSize, picture.title), MeasureText(Font::kMono, kCommandSize, picture.command))));
  layout.width = 2 * kMargin +
                 std::max({floorsWidth, layout.legendColumns * layout.legendColumnWidth - kGap, headerWidth});
  layout.height = layout.legendTop + legendRows * kLegendRow + kMargin;
  return layout;
}

Scene DescribePicture(const FloorPicture& picture) {
  const PictureLayout layout = LayOut(picture);
  Scene scene;
  scene.width = layout.width;
  scene.height = layout.height;
  auto text = [&](double x, double y, std::string words, Font font, double size, Rgb colour) {
    scene.items.push_back(Text{{x, y}, std::move(words), font, size, {colour}, TextAnchor::kStart});
  };
  text(kMargin, kMargin + 16, picture.title, Font::kTitle, kTitleSize, kInkColour);
  text(kMargin, kMargin + 38, picture.command, Font::kMono, kCommandSize, {70, 70, 70});

  for (std::size_t i = 0; i < picture.floors.size(); ++i) {
    const FloorView& floor = picture.floors[i];
    if (layout.labels) {
      // Labels appear only on sheets, which have no rulers, so this baseline falls in the
      // kLabelHeight band above the floor.
      text(layout.floorX[i], layout.floorY[i] - 5, floor.label, Font::kText, kLabelSize, kInkColour);
    }
    AppendFloor(scene, picture.table, floor.cells, floor.side, layout.floorX[i], layout.floorY[i], picture.cell,
                layout.rulers);
  }

  for (std::size_t i = 0; i < layout.legendCodes.size(); ++i) {
    const int x = layout.legendX[i], y = layout.legendY[i];
    const std::int32_t code = layout.legendCodes[i];
    AppendCell(scene, picture.table, code, x, y, kLegendCell);
    // Set half a pixel out, the one-pixel line covers the ring of pixels just outside the swatch.
    scene.items.push_back(
        Stroke{{Box(x - 0.5, y - 0.5, x + kLegendCell + 0.5, y + kLegendCell + 0.5)}, true, 1, {kInkColour, 0.5}});
    // The lookup is dereferenced unchecked because legendCodes was filled from this same table.
    text(x + kLegendCell + 8, y + 13, LegendText(*FindLook(picture.table, code)), Font::kText, kLegendTextSize,
         kInkColour);
  }
  return scene;
}

Image DrawFloorPicture(const FloorPicture& picture, ImageFormat format) {
  return DrawSceneFile(DescribePicture(picture), format);
}

}  // namespace varnak::render
