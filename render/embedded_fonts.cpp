// The font files assembled into the program's read-only data with .incbin,
// so that no generated source of megabytes is compiled.

#include "render/embedded_fonts.h"

#ifndef VARNAK_FONT_DIR
#error "VARNAK_FONT_DIR names the folder of the fonts in fonts.h"
#endif

// PE's assembler keeps no section stack: the data goes to .rdata and the
// assembly goes back to .text, where the compiler expects it.
#if defined(_WIN32)
#define VARNAK_FONT_SECTION ".section .rdata,\"dr\"\n"
#define VARNAK_FONT_SECTION_END ".text\n"
#else
#define VARNAK_FONT_SECTION ".pushsection .rodata\n"
#define VARNAK_FONT_SECTION_END ".popsection\n"
#endif

// Local labels: only this file refers to them.
#define VARNAK_INCBIN(label, file)                                                                       \
  __asm__(VARNAK_FONT_SECTION ".balign 16\n" label ":\n.incbin \"" VARNAK_FONT_DIR "/" file "\"\n" label \
                              "_end:\n" VARNAK_FONT_SECTION_END)

VARNAK_INCBIN("varnak_font_bold", "DejaVuSans-Bold.ttf");
VARNAK_INCBIN("varnak_font_text", "DejaVuSans.ttf");
VARNAK_INCBIN("varnak_font_mono", "DejaVuSansMono.ttf");

extern const char kBoldStart[] __asm__("varnak_font_bold");
extern const char kBoldEnd[] __asm__("varnak_font_bold_end");
extern const char kTextStart[] __asm__("varnak_font_text");
extern const char kTextEnd[] __asm__("varnak_font_text_end");
extern const char kMonoStart[] __asm__("varnak_font_mono");
extern const char kMonoEnd[] __asm__("varnak_font_mono_end");

namespace varnak::render {

static_assert(FileOf(Font::kTitle).file == "DejaVuSans-Bold.ttf" && FileOf(Font::kText).file == "DejaVuSans.ttf" &&
                  FileOf(Font::kMono).file == "DejaVuSansMono.ttf",
              "the files embedded above are the fonts of fonts.h");

std::string_view EmbeddedFontFile(Font font) {
  const auto span = [](const char* start, const char* end) {
    return std::string_view(start, static_cast<std::size_t>(end - start));
  };
  switch (font) {
    case Font::kTitle: return span(kBoldStart, kBoldEnd);
    case Font::kText: return span(kTextStart, kTextEnd);
    case Font::kMono: return span(kMonoStart, kMonoEnd);
  }
  return {};
}

}  // namespace varnak::render
