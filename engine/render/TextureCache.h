#pragma once
// The renderer's textures: one backend texture per picture, made on first use, updated when the
// picture changes and released once the picture is gone or has not been drawn for a while; and
// the white discs that round panel corners.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Backend2D.h"
#include "engine/render/PixelImage.h"

namespace eng::render {

class TextureCache {
 public:
  TextureCache(Backend2D& b, const int64_t& currentFrame) : backend(b), frame(currentFrame) {}
  ~TextureCache() { ReleaseAll(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a picture (0 for none), made or brought up to date.
  TextureId TextureFor(const PixelImagePtr& img);
  // A white disc of radius r pixels in a (2r+2)-pixel square, for rounded corners.
  PixelImagePtr Circle(int r);
  // Releases the textures of pictures gone or not drawn for a while.
  void Evict();
  void ReleaseAll();
  void ClearCircles() { circles.clear(); }
  int size() const { return static_cast<int>(textures.size()); }

 private:
  Backend2D& backend;
  const int64_t& frame;
  struct TexEntry {
    TextureId id = 0;
    uint32_t version = 0;
    int w = 0, h = 0;
    std::weak_ptr<PixelImage> image;
    int64_t lastFrame = 0;
  };
  std::unordered_map<uint64_t, TexEntry> textures;
  std::unordered_map<int, PixelImagePtr> circles;
};

}  // namespace eng::render
