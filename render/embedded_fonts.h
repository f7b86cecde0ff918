#pragma once

// The font files of fonts.h carried inside the executable, for builds whose
// machines may lack them (Windows): a picture then needs no installed font.

#include <string_view>

#include "render/fonts.h"

namespace varnak::render {

// The bytes of the font's file, as the build found it.
std::string_view EmbeddedFontFile(Font font);

}  // namespace varnak::render
