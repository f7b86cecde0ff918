/*
 * Turns PNG bytes back into plain pixels for the drawing tests and gathers the colour each code
 * shows at its cells' centres. cairo pulls the bytes from a string through a callback, the image
 * is repainted in one fixed format, and its rows are packed without padding. A failed decode
 * leaves no pixels, so a later lookup throws.
 */
#include "png_pixels.h"

#include <cstring>

#include <cairo.h>
#include <gtest/gtest.h>

#include "test_support.h"

namespace varnak::testing {

namespace {

// Borrows the string, which must outlive the decode; `at` counts the bytes already handed out and
// stays within its size.
struct ByteReader {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // A short read fails whole: with 10 bytes and `at` 8, a request for 4 copies nothing.
  if (reader->bytes->size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes->data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Drawing tests end with cairo's and fontconfig's caches freed, for the
// leak checker.
class DrawingCaches : public ::testing::Environment {
 public:
  void TearDown() override { render::ReleaseDrawingCaches(); }
};

// Registered before main runs; googletest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kDrawingCaches = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

}  // namespace

render::Rgb Pixels::At(int x, int y) const {
  const std::uint32_t p =
      rgb.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

Pixels DecodePng(const std::string& bytes) {
  ByteReader reader{&bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  Pixels pixels;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // RGB24 gives one known pixel layout whatever the PNG's own format; transparent parts blend
    // onto the new surface's black.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
                                                      cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the data is read directly.
    cairo_surface_flush(rgb);
    pixels.width = cairo_image_surface_get_width(rgb);
    pixels.height = cairo_image_surface_get_height(rgb);
    const int stride = cairo_image_surface_get_stride(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        std::uint32_t p;
        // Rows start a stride apart, which may exceed width * 4; the top byte of an RGB24 word is
        // undefined, hence the mask.
        std::memcpy(&p, data + y * stride + x * 4, 4);
        pixels.rgb.push_back(p & 0xFFFFFFu);
      }
    }
    cairo_surface_destroy(rgb);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

Pixels LoadPng(const std::filesystem::path& path) { return DecodePng(ReadFileBytes(path)); }

std::map<std::int32_t, render::Rgb> CentreColours(const Pixels& pixels, const render::FloorPicture& picture,
                                                  const render::PictureLayout& layout) {
  std::map<std::int32_t, render::Rgb> colours;
  const int c = picture.cell;
  for (std::size_t f = 0; f < picture.floors.size(); ++f) {
    const render::FloorView& floor = picture.floors[f];
    for (int r = 0; r < floor.side; ++r) {
      for (int col = 0; col < floor.side; ++col) {
        const std::int32_t code = floor.cells[static_cast<std::size_t>(r * floor.side + col)];
        const render::Rgb seen = pixels.At(layout.floorX[f] + col * c + c / 2, layout.floorY[f] + r * c + c / 2);
        // The first cell seen sets its code's colour; emplace leaves it in place for later cells
        // to be compared with.
        const auto [known, fresh] = colours.emplace(code, seen);
        if (!fresh && !(known->second == seen)) {
          ADD_FAILURE() << "code " << code << " at floor " << f << " row " << r << " column " << col
                        << " shows another colour than its other cells (cell " << c << " px)";
        }
      }
    }
  }
  return colours;
}

}  // namespace varnak::testing
