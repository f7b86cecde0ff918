#pragma once

// A scene written as an SVG file by hand, for builds without cairo: text as
// the outlines of its glyphs, so the file needs no font where it is shown.

#include <string>

#include "render/scene.h"

namespace varnak::render {

std::string SceneSvg(const Scene& scene);

}  // namespace varnak::render
