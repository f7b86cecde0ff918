#pragma once

// A drawn picture's bytes or why it could not be drawn, in either file format.

#include <string>
#include <string_view>

namespace varnak::render {

enum class ImageFormat { kPng, kSvg };

// A drawn image: its file's bytes, or why it could not be drawn.
struct Image {
  std::string bytes;
  std::string error;
};

// Frees what cairo and fontconfig keep for the whole process (font caches),
// so that a leak checker sees only real leaks. Call once, at the end of the
// program, when no drawing is left to do.
void ReleaseDrawingCaches();

}  // namespace varnak::render
