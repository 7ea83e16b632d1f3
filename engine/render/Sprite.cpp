/*
 * Makes a sprite covering a whole picture, 0 x 0 when there is none.
 */
#include "engine/render/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, PixelImagePtr image, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The size is read before the move below empties image.
  s->width = image ? image->width() : 0;
  s->height = image ? image->height() : 0;
  s->image = std::move(image);
  s->border = border;
  return s;
}

}  // namespace eng
