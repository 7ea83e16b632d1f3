/*
 * Keeps sprites in a map ordered by name, where string views can be looked up without building a
 * string.
 */
#include "engine/render/SpriteRegistry.h"

namespace eng {

void SpriteRegistry::Add(SpritePtr sprite) {
  if (!sprite) return;
  // Adding a name again replaces its sprite; holders of the old one keep it alive.
  sprites_[sprite->name] = std::move(sprite);
}

void SpriteRegistry::Add(std::string name, PixelImagePtr image, Vec4 border) {
  Add(Sprite::FromImage(std::move(name), std::move(image), border));
}

void SpriteRegistry::Remove(std::string_view name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) sprites_.erase(it);
}

SpritePtr SpriteRegistry::FindSprite(std::string_view name) {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace eng
