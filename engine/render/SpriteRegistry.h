#pragma once
// An in-memory sprite source: procedural icons, tests, or a fixed set of pictures.
#include <map>
#include <string>
#include <string_view>

#include "engine/render/SpriteSource.h"

namespace eng {

class SpriteRegistry : public SpriteSource {
 public:
  void Add(SpritePtr sprite);
  void Add(std::string name, PixelImagePtr image, Vec4 border = Vec4(0.f));
  void Remove(std::string_view name);
  void Clear() { sprites_.clear(); }
  SpritePtr FindSprite(std::string_view name) override;
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace eng
