#include <cstdio>
#include <string>

#include <unistd.h>

#include "image_file.h"

namespace varnak::render {

bool ReplaceFile(std::string_view bytes, const std::string& path) {
  // Same folder, so the rename stays on one file system and is atomic.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace varnak::render
