/*
 * Encodes the picture in memory, then writes it as one binary file, reporting failure by a log
 * line and false.
 */
#include <cstdio>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/render/Backend2D.h"
#include "engine/render/PngEncode.h"

namespace eng {

bool SavePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  return SavePngFile(path, width, height, rgba, static_cast<size_t>(width) * 4);
}

bool SavePngFile(const std::string& path, int width, int height, const uint8_t* rgba, size_t stride) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Error("SavePng: nothing to write to " + path);
    return false;
  }
  // With an error code create_directories does not throw; a folder that cannot be made shows up as
  // a failed fopen.
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Encoded for speed: a screenshot is written at once and read rarely.
  std::vector<uint8_t> png = EncodePng(width, height, rgba, stride);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Buffered bytes may be written only on closing, so its result counts too, and the file is
  // closed even after a short write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    Log::Error("SavePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng
