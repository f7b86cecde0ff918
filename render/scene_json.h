#pragma once

// A scene as JSON text, for a drawer outside C++ (the page's canvas):
//   {"width":W,"height":H,"background":[r,g,b],"items":[ITEM,...]}
// where ITEM is one of
//   {"fill":[[x,y,x,y,...],...],"paint":[r,g,b,a]}
//   {"disc":[x,y,radius],"paint":[r,g,b,a]}
//   {"stroke":[[x,y,x,y,...],...],"closed":true|false,"width":w,"paint":[r,g,b,a]}
//   {"text":"...","at":[x,y],"font":"<family>","size":s,"anchor":"start|middle|end|ink-centre","paint":[r,g,b,a]}
// with the meanings of scene.h; a font is named by its family in fonts.h.

#include <string>

#include "render/scene.h"

namespace varnak::render {

std::string SceneJson(const Scene& scene);

}  // namespace varnak::render
