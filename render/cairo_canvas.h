#pragma once

// What the floor pictures and the plots share: a cairo surface of either
// format that collects its file's bytes, and text helpers.

#include <string>

#include <cairo.h>

#include "image_file.h"
#include "tile_palette.h"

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
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);

enum class Font { kTitle, kText, kSmall, kMono };
void SelectFont(cairo_t* cr, Font font, double size);

// Width in pixels of text in the current font.
double TextWidth(cairo_t* cr, const std::string& text);

// Draws text with its baseline's left end at (x, y).
void DrawText(cairo_t* cr, double x, double y, const std::string& text);

// Width of text in a font, measured without a canvas.
double MeasureText(Font font, double size, const std::string& text);

}  // namespace varnak::render
