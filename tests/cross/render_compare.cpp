// Compares a floor picture drawn by another build's floorgen with the native
// one of the same request: the same size, the same colour at every cell's
// centre, and text where the native picture has it (title and command lines,
// the legend), read with stb_image.
//
// Usage: render_compare NATIVE.png CANDIDATE.png FLOOR_X FLOOR_Y CELL SIDE
// (FLOOR_X, FLOOR_Y: the top-left corner of the floor's cell (0, 0)).
// Prints one line per fault; exits 1 on any.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  unsigned char* rgb = nullptr;
  const unsigned char* At(int x, int y) const { return rgb + (static_cast<long>(y) * width + x) * 3; }
  bool Ink(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] != 255 || p[1] != 255 || p[2] != 255;
  }
};

int faults = 0;

void Fault(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++faults;
}

struct Box {
  int left, top, right, bottom;
  bool Empty() const { return right < left; }
};

Box InkBox(const Picture& p, int y0, int y1) {
  Box box{p.width, y1, -1, y0 - 1};
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!p.Ink(x, y)) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Text in a band of rows: ink in both pictures, its box the same to a pixel.
void SameText(const Picture& native, const Picture& candidate, int y0, int y1, const char* what) {
  const Box a = InkBox(native, y0, y1), b = InkBox(candidate, y0, y1);
  if (a.Empty()) return Fault(std::string(what) + ": the native picture has no ink there");
  if (b.Empty()) return Fault(std::string(what) + ": no text");
  if (std::abs(a.left - b.left) > 1 || std::abs(a.right - b.right) > 1 || std::abs(a.top - b.top) > 1 ||
      std::abs(a.bottom - b.bottom) > 1) {
    Fault(std::string(what) + ": ink at x " + std::to_string(b.left) + "-" + std::to_string(b.right) + ", y " +
          std::to_string(b.top) + "-" + std::to_string(b.bottom) + ", native x " + std::to_string(a.left) + "-" +
          std::to_string(a.right) + ", y " + std::to_string(a.top) + "-" + std::to_string(a.bottom));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: render_compare NATIVE.png CANDIDATE.png FLOOR_X FLOOR_Y CELL SIDE\n");
    return 2;
  }
  Picture pictures[2];
  for (int i = 0; i < 2; ++i) {
    int channels = 0;
    pictures[i].rgb = stbi_load(argv[1 + i], &pictures[i].width, &pictures[i].height, &channels, 3);
    if (!pictures[i].rgb) {
      std::printf("FAIL: %s is no PNG: %s\n", argv[1 + i], stbi_failure_reason());
      return 1;
    }
  }
  const Picture& native = pictures[0];
  const Picture& candidate = pictures[1];
  if (native.width != candidate.width || native.height != candidate.height) {
    std::printf("FAIL: %d x %d pixels, native %d x %d\n", candidate.width, candidate.height, native.width,
                native.height);
    return 1;
  }
  const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), cell = std::atoi(argv[5]), side = std::atoi(argv[6]);
  int centres = 0;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const int x = x0 + column * cell + cell / 2, y = y0 + row * cell + cell / 2;
      if (x >= native.width || y >= native.height) return Fault("cell centres outside the picture"), 1;
      const unsigned char *a = native.At(x, y), *b = candidate.At(x, y);
      // An anti-aliased edge of a cell's letters through the centre may
      // differ by a few levels (up to 8 of 255); any other pixel is the very same.
      if (std::abs(a[0] - b[0]) > 8 || std::abs(a[1] - b[1]) > 8 || std::abs(a[2] - b[2]) > 8) {
        char text[160];
        std::snprintf(text, sizeof text, "row %d column %d: colour %d,%d,%d, native %d,%d,%d", row, column, b[0], b[1],
                      b[2], a[0], a[1], a[2]);
        Fault(text);
      }
      ++centres;
    }
  }
  SameText(native, candidate, 16, 36, "title");
  SameText(native, candidate, 42, 58, "command");
  const int legendTop = y0 + side * cell + 16;
  SameText(native, candidate, legendTop, native.height - 8, "legend");
  stbi_image_free(pictures[0].rgb);
  stbi_image_free(pictures[1].rgb);
  std::printf("%d cell centres, title, command and legend compared: %d faults\n", centres, faults);
  return faults == 0 ? 0 : 1;
}
