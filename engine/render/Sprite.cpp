#include "engine/render/Sprite.h"

namespace eng {

namespace {
std::shared_ptr<SpriteSource>& InstalledSource() {
  static std::shared_ptr<SpriteSource> source;
  return source;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, PixelImagePtr image, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->width = image ? image->width() : 0;
  s->height = image ? image->height() : 0;
  s->image = std::move(image);
  s->border = border;
  return s;
}

void SpriteSource::Install(std::shared_ptr<SpriteSource> source) { InstalledSource() = std::move(source); }
SpriteSource* SpriteSource::Installed() { return InstalledSource().get(); }

SpritePtr SpriteSource::Find(std::string_view name) {
  SpriteSource* s = Installed();
  return s ? s->FindSprite(name) : nullptr;
}

void SpriteRegistry::Add(SpritePtr sprite) {
  if (!sprite) return;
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
