#include <stb_image_write.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/render/Backend2D.h"

namespace eng {

bool SavePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Error("SavePng: nothing to write to " + path);
    return false;
  }
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // The fastest compression: a screenshot is written at once and read rarely.
  stbi_write_png_compression_level = 1;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    Log::Error("SavePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng
