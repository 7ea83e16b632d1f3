#pragma once
// A sprite is a rectangle of a picture (an atlas page or a picture of its own) with optional
// nine-slice borders. Images and world sprites name them; a SpriteSource turns names into sprites.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

namespace eng {

struct Sprite {
  std::string name;
  PixelImagePtr image;  // the page holding the sprite
  int x = 0, y = 0;     // top-left of the region in the page, pixels (y down)
  int width = 0, height = 0;
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vec4 border{0.f};
  // Pixels per world unit for sprites drawn in 3D.
  float pixelsPerUnit = 100.f;

  // A sprite covering a whole picture.
  static std::shared_ptr<Sprite> FromImage(std::string name, PixelImagePtr image, Vec4 border = Vec4(0.f));
  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
