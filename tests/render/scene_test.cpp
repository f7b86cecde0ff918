// The description of pictures: where turned shapes land, the fonts that text
// is set in, and the JSON form the page draws from.

#include <cmath>
#include <limits>
#include <string>

#include <cairo-ft.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "render/cairo_canvas.h"
#include "render/floor_scene.h"
#include "render/scene_json.h"

namespace varnak::render {
namespace {

// Every point of every filled polygon of a swatch lies inside its cell, and
// the shapes other than the doorway's and the entrance's arrows sit on whole
// pixels, turned or not.
TEST(FloorScene, TurnedShapesStayInsideTheirCellOnWholePixels) {
  for (TileTable table : {TileTable::kDungeon, TileTable::kHall}) {
    for (const TileLook& look : Looks(table)) {
      for (int c : {4, 7, 18, 24}) {
        const Scene scene = SwatchScene(table, look.code, c);
        ASSERT_FALSE(scene.items.empty()) << look.code;
        for (const SceneItem& item : scene.items) {
          const auto* fill = std::get_if<Fill>(&item);
          if (!fill) continue;
          for (const auto& polygon : fill->polygons) {
            for (const Point& p : polygon) {
              EXPECT_TRUE(p.x >= 0 && p.x <= c && p.y >= 0 && p.y <= c)
                  << look.name << " at " << c << " px: (" << p.x << ", " << p.y << ")";
              if (polygon.size() == 4) {
                EXPECT_EQ(p.x, std::round(p.x)) << look.name;
                EXPECT_EQ(p.y, std::round(p.y)) << look.name;
              }
            }
          }
        }
      }
    }
  }
}

// The centre of the wall colour of a cell, from its rectangles' areas.
Point WallCentre(const Scene& scene) {
  double area = 0, x = 0, y = 0;
  for (const SceneItem& item : scene.items) {
    const auto* fill = std::get_if<Fill>(&item);
    if (!fill || !(fill->paint.colour == kWallColour)) continue;
    for (const auto& box : fill->polygons) {
      const double w = std::abs(box[2].x - box[0].x), h = std::abs(box[2].y - box[0].y);
      area += w * h;
      x += w * h * (box[0].x + box[2].x) / 2;
      y += w * h * (box[0].y + box[2].y) / 2;
    }
  }
  return {x / area, y / area};
}

// A wall stands on its room's side of the cell: a top wall's room is below
// it, a left wall's to its right. The hall turns its side walls the other
// way round from the dungeon's.
TEST(FloorScene, WallsStandOnTheirRoomSide) {
  struct Case {
    TileTable table;
    std::int32_t code;
    int dx, dy;  // the room's direction from the cell's centre
  };
  const Case cases[] = {
      {TileTable::kDungeon, 4, 0, 1}, {TileTable::kDungeon, 5, -1, 0}, {TileTable::kDungeon, 6, 0, -1},
      {TileTable::kDungeon, 7, 1, 0}, {TileTable::kHall, 4, 0, 1},     {TileTable::kHall, 5, 1, 0},
      {TileTable::kHall, 6, 0, -1},   {TileTable::kHall, 7, -1, 0},
  };
  for (const Case& c : cases) {
    const Point centre = WallCentre(SwatchScene(c.table, c.code, 24));
    EXPECT_EQ(centre.x > 12 ? 1 : centre.x < 12 ? -1 : 0, c.dx) << c.code;
    EXPECT_EQ(centre.y > 12 ? 1 : centre.y < 12 ? -1 : 0, c.dy) << c.code;
  }
}

// Text is set in the font files of fonts.h, never in a face the system's
// font matching would pick.
TEST(Fonts, EachFontIsItsOwnFile) {
  struct Case {
    Font font;
    std::string family, style;
  };
  for (const Case& c : {Case{Font::kTitle, "DejaVu Sans", "Bold"}, Case{Font::kText, "DejaVu Sans", "Book"},
                        Case{Font::kMono, "DejaVu Sans Mono", "Book"}}) {
    Canvas canvas(ImageFormat::kPng, 8, 8);
    SelectFont(canvas.cr(), c.font, 12);
    // A face made from a file, not a name for cairo's matching to resolve.
    EXPECT_EQ(cairo_font_face_get_type(cairo_get_font_face(canvas.cr())), CAIRO_FONT_TYPE_FT);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(canvas.cr());
    ASSERT_EQ(cairo_scaled_font_get_type(scaled), CAIRO_FONT_TYPE_FT);
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(std::string(face->family_name), c.family);
    EXPECT_EQ(std::string(face->style_name), c.style);
    cairo_ft_scaled_font_unlock_face(scaled);
    EXPECT_EQ(canvas.Finish().error, "");
  }
}

TEST(SceneJson, CarriesEveryItemAsDescribed) {
  Scene scene;
  scene.width = 30;
  scene.height = 20;
  scene.background = {1, 2, 3};
  scene.items.push_back(Fill{{Box(0, 0, 2, 3), {{0.5, 0.25}, {1, 1}, {0, 1}}}, {{10, 20, 30}, 0.15}});
  scene.items.push_back(Disc{{12, 12}, 10.08, {{210, 30, 30}}});
  scene.items.push_back(Stroke{{{{0, 0}, {4, 4}}}, false, 1.5, {{16, 16, 16}}});
  scene.items.push_back(
      Text{{12, 12}, "a \"b\" \\ \x01 \xc3\xa9", Font::kMono, 13.2, {{255, 255, 255}}, TextAnchor::kInkCentre});

  const auto json = nlohmann::json::parse(SceneJson(scene));
  EXPECT_EQ(json["width"], 30);
  EXPECT_EQ(json["height"], 20);
  EXPECT_EQ(json["background"], nlohmann::json({1, 2, 3}));
  const auto& items = json["items"];
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]["fill"], nlohmann::json::parse("[[0,0,2,0,2,3,0,3],[0.5,0.25,1,1,0,1]]"));
  EXPECT_EQ(items[0]["paint"], nlohmann::json::parse("[10,20,30,0.15]"));
  EXPECT_EQ(items[1]["disc"], nlohmann::json::parse("[12,12,10.08]"));
  EXPECT_EQ(items[2]["stroke"], nlohmann::json::parse("[[0,0,4,4]]"));
  EXPECT_EQ(items[2]["closed"], false);
  EXPECT_EQ(items[2]["width"], 1.5);
  EXPECT_EQ(items[3]["text"], "a \"b\" \\ \x01 \xc3\xa9");
  EXPECT_EQ(items[3]["font"], "DejaVuSansMono");
  EXPECT_EQ(items[3]["size"], 13.2);
  EXPECT_EQ(items[3]["anchor"], "ink-centre");
  EXPECT_EQ(items[3]["at"], nlohmann::json({12, 12}));
}

// Ten digits would round the largest doubles past the double range, which a
// JSON reader refuses; every finite value must read back.
TEST(SceneJson, NumbersAtTheEndsOfTheDoubleRangeReadBack) {
  const double cases[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1.7976931345e308,
                          std::numeric_limits<double>::denorm_min(), -0.1};
  for (const double value : cases) {
    Scene scene;
    scene.items.push_back(Disc{{value, 1}, value, {{0, 0, 0}}});
    const auto json = nlohmann::json::parse(SceneJson(scene));
    const double got = json["items"][0]["disc"][0].get<double>();
    EXPECT_NEAR(got, value, std::abs(value) * 1e-9) << value;
  }
}

}  // namespace
}  // namespace varnak::render
