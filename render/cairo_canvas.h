#pragma once

// What the floor pictures and the plots share: a cairo surface of either
// format that collects its file's bytes, the project's fonts loaded from
// their files, text helpers, and the drawing of a scene.

#include <string>

#include <cairo.h>

#include "render/drawing.h"
#include "render/fonts.h"
#include "render/image_file.h"
#include "render/scene.h"
#include "render/tile_palette.h"

namespace varnak::render {

class Canvas {
 public:
  Canvas(ImageFormat format, int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  // Finishes the drawing and hands over the file's bytes, or the error.
  Image Finish();

 private:
  ImageFormat format_;
  std::string fontError_;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);

// Selects one of the project's fonts (fonts.h), loaded from its file. A font
// file that cannot be loaded leaves cairo's own face and makes the canvas's
// Finish fail with the reason.
void SelectFont(cairo_t* cr, Font font, double size);

// Width in pixels of text in the current font.
double TextWidth(cairo_t* cr, const std::string& text);

// Draws text with its baseline's left end at (x, y).
void DrawText(cairo_t* cr, double x, double y, const std::string& text);

// Draws the scene's items over what the canvas holds.
void DrawScene(cairo_t* cr, const Scene& scene);

}  // namespace varnak::render
