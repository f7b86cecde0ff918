// cairo surfaces that collect a file's bytes, the project's fonts loaded
// from their files through FreeType, and the drawing of scenes.

#include "render/cairo_canvas.h"

#include <cairo-ft.h>
#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <mutex>
#include <type_traits>

#ifndef VARNAK_FONT_DIR
#error "VARNAK_FONT_DIR names the folder of the fonts in fonts.h"
#endif

namespace varnak::render {

namespace {

// cairo's stream callback for SVG and PNG output; closure is the std::string to append to, which
// must stay at its address until the surface is finished.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The fonts of fonts.h, loaded once for the process from their files.
struct LoadedFonts {
  std::mutex mutex;
  FT_Library library = nullptr;
  // Indexed by the numeric value of Font, so kFontFiles must list its files in that order; null
  // where loading failed.
  std::array<cairo_font_face_t*, kFontFiles.size()> faces{};
  std::string error;  // why a font could not be loaded; empty when all were
  bool loaded = false;
};

LoadedFonts& Fonts() {
  static LoadedFonts fonts;
  return fonts;
}

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

std::string FontPath(const FontFile& file) { return std::string(VARNAK_FONT_DIR) + "/" + std::string(file.file); }

// Loads every font on first use; returns why one could not be loaded.
std::string LoadFonts() {
  LoadedFonts& fonts = Fonts();
  const std::lock_guard lock(fonts.mutex);
  if (fonts.loaded) return fonts.error;
  // Set before the work, so a failure is remembered and returned again instead of retried, until
  // ReleaseDrawingCaches clears it.
  fonts.loaded = true;
  if (FT_Init_FreeType(&fonts.library) != 0) {
    fonts.library = nullptr;
    return fonts.error = "FreeType could not be started";
  }
  for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
    const std::string path = FontPath(kFontFiles[i]);
    FT_Face face = nullptr;
    if (FT_New_Face(fonts.library, path.c_str(), 0, &face) != 0) {
      fonts.error = "cannot load the font file '" + path + "' (Debian's fonts-dejavu-core installs it)";
      continue;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives as long as cairo's face, which may outlive ours in cairo's caches.
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
      // DoneFace was not attached, so the FreeType face is freed by hand, after the cairo face
      // that refers to it.
      cairo_font_face_destroy(cairoFace);
      FT_Done_Face(face);
      fonts.error = "cannot use the font file '" + path + "'";
      continue;
    }
    fonts.faces[i] = cairoFace;
  }
  return fonts.error;
}

// Unhinted outlines at exact positions: the page's canvas draws the same
// font files the same way, so the two pictures agree.
void SetFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void SetPaint(cairo_t* cr, const Paint& paint) { SetColour(cr, paint.colour, paint.alpha); }

// Gathers all the lists into one cairo path, so a single fill or stroke paints them together and a
// translucent paint isn't laid twice where they overlap.
void AddPaths(cairo_t* cr, const std::vector<std::vector<Point>>& paths, bool closed) {
  cairo_new_path(cr);
  for (const std::vector<Point>& path : paths) {
    if (path.empty()) continue;
    cairo_move_to(cr, path.front().x, path.front().y);
    for (std::size_t k = 1; k < path.size(); ++k) cairo_line_to(cr, path[k].x, path[k].y);
    if (closed) cairo_close_path(cr);
  }
}

void DrawTextItem(cairo_t* cr, const Text& text) {
  SelectFont(cr, text.font, text.size);
  cairo_text_extents_t e;
  // Measured before any rotation, so the anchor offsets below run along the text's own direction,
  // upward text included.
  cairo_text_extents(cr, text.text.c_str(), &e);
  double x = text.at.x, y = text.at.y;
  if (text.upward) {
    // Set from the origin, then turned about `at`.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -M_PI / 2);
    x = y = 0;
  }
  switch (text.anchor) {
    case TextAnchor::kStart: break;
    case TextAnchor::kMiddle: x -= e.x_advance / 2; break;
    case TextAnchor::kEnd: x -= e.x_advance; break;
    case TextAnchor::kInkCentre:
      // Centres the visible glyphs, not the advance, and rounds to whole units: at x 50, a bearing
      // of 1 and a width of 8 give 45; at y 50, a bearing of -10 and a height of 10 give a
      // baseline of 55.
      x = std::round(x - e.x_bearing - e.width / 2);
      y = std::round(y - e.y_bearing - e.height / 2);
      break;
  }
  SetPaint(cr, text.paint);
  DrawText(cr, x, y, text.text);
  if (text.upward) cairo_restore(cr);
}

}  // namespace

// Nothing is checked here: cairo returns error objects instead of null, and later calls on them do
// nothing, so font and drawing failures alike surface in Finish.
Canvas::Canvas(ImageFormat format, int width, int height) : format_(format) {
  fontError_ = LoadFonts();
  if (format == ImageFormat::kSvg) {
    surface_ = cairo_svg_surface_create_for_stream(Collect, &bytes_, width, height);
  } else {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  cr_ = cairo_create(surface_);
  SetFontOptions(cr_);
}

Canvas::~Canvas() {
  // An unfinished SVG surface still writes through Collect when destroyed; bytes_ is alive then,
  // as members go after this body.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Call once, after the last drawing: the bytes are moved out, and a finished SVG surface accepts
// no more drawing. A font failure takes precedence over cairo's status, and on failure the
// returned bytes are empty.
Image Canvas::Finish() {
  if (!fontError_.empty()) return {"", fontError_};
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface_);
    if (format_ == ImageFormat::kPng) {
      status = cairo_surface_write_to_png_stream(surface_, Collect, &bytes_);
    } else {
      // The SVG text is completed when the surface finishes, so its status is read after that.
      cairo_surface_finish(surface_);
      status = cairo_surface_status(surface_);
    }
  }
  if (status != CAIRO_STATUS_SUCCESS) return {"", cairo_status_to_string(status)};
  return {std::move(bytes_), ""};
}

void SetColour(cairo_t* cr, Rgb colour, double alpha) {
  cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha);
}

void SelectFont(cairo_t* cr, Font font, double size) {
  LoadFonts();
  // A font that failed to load leaves the context's current face in place; the size is set either
  // way.
  if (cairo_font_face_t* face = Fonts().faces[static_cast<std::size_t>(font)]) cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// Needs a context but no pixels, hence the 1 x 1 surface; the font options match those of Canvas,
// so measured and drawn widths agree.
double MeasureText(Font font, double size, const std::string& text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  SetFontOptions(cr);
  SelectFont(cr, font, size);
  const double width = TextWidth(cr, text);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return width;
}

void DrawScene(cairo_t* cr, const Scene& scene) {
  for (const SceneItem& item : scene.items) {
    std::visit(
        [cr](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, Fill>) {
            AddPaths(cr, shape.polygons, true);
            SetPaint(cr, shape.paint);
            cairo_fill(cr);
          } else if constexpr (std::is_same_v<T, Disc>) {
            // Without this, cairo would join the arc by a line to a current point left by earlier
            // drawing, such as the end of a text.
            cairo_new_path(cr);
            cairo_arc(cr, shape.centre.x, shape.centre.y, shape.radius, 0, 2 * M_PI);
            SetPaint(cr, shape.paint);
            cairo_fill(cr);
          } else if constexpr (std::is_same_v<T, Stroke>) {
            AddPaths(cr, shape.paths, shape.closed);
            cairo_set_line_width(cr, shape.width);
            SetPaint(cr, shape.paint);
            cairo_stroke(cr);
          } else {
            // Takes whatever isn't a Fill, Disc or Stroke, so a new item kind needs its own branch
            // above unless it converts to Text.
            DrawTextItem(cr, shape);
          }
        },
        item);
  }
}

Image DrawSceneFile(const Scene& scene, ImageFormat format) {
  Canvas canvas(format, scene.width, scene.height);
  SetColour(canvas.cr(), scene.background);
  cairo_paint(canvas.cr());
  DrawScene(canvas.cr(), scene);
  return canvas.Finish();
}

// Call with no Canvas or other cairo object alive, as cairo's reset requires. A later LoadFonts
// reads the files afresh, since loaded is cleared.
void ReleaseDrawingCaches() {
  LoadedFonts& fonts = Fonts();
  {
    const std::lock_guard lock(fonts.mutex);
    for (cairo_font_face_t*& face : fonts.faces) {
      if (face) cairo_font_face_destroy(face);
      face = nullptr;
    }
  }
  // cairo's caches hold the last references to the faces; each face's
  // FreeType face goes with it, before the library that made it.
  cairo_debug_reset_static_data();
  {
    const std::lock_guard lock(fonts.mutex);
    if (fonts.library) FT_Done_FreeType(fonts.library);
    fonts.library = nullptr;
    fonts.error.clear();
    fonts.loaded = false;
  }
  FcFini();
}

}  // namespace varnak::render
