#pragma once

// The fonts of every picture, named by their files: both cairo (through
// FreeType) and the page (an embedded subset) load these very files, so no
// text depends on which fonts a machine happens to have. They are DejaVu's,
// installed by the project's scripts (Debian's fonts-dejavu-core).

#include <array>
#include <cstdint>
#include <string_view>

namespace varnak::render {

enum class Font : std::uint8_t { kTitle, kText, kMono };

struct FontFile {
  Font font;
  std::string_view file;    // in the font folder
  std::string_view family;  // the name a page registers the file under: the file's name without ".ttf"
};

inline constexpr std::array<FontFile, 3> kFontFiles{{
    {Font::kTitle, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold"},
    {Font::kText, "DejaVuSans.ttf", "DejaVuSans"},
    {Font::kMono, "DejaVuSansMono.ttf", "DejaVuSansMono"},
}};

constexpr const FontFile& FileOf(Font font) { return kFontFiles[static_cast<std::size_t>(font)]; }

static_assert(FileOf(Font::kTitle).font == Font::kTitle && FileOf(Font::kText).font == Font::kText &&
                  FileOf(Font::kMono).font == Font::kMono,
              "kFontFiles is indexed by Font");

}  // namespace varnak::render
