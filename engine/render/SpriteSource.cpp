#include "engine/render/SpriteSource.h"

namespace eng {

namespace {
std::shared_ptr<SpriteSource>& InstalledSource() {
  static std::shared_ptr<SpriteSource> source;
  return source;
}
}  // namespace

void SpriteSource::Install(std::shared_ptr<SpriteSource> source) { InstalledSource() = std::move(source); }
SpriteSource* SpriteSource::Installed() { return InstalledSource().get(); }

SpritePtr SpriteSource::Find(std::string_view name) {
  SpriteSource* s = Installed();
  return s ? s->FindSprite(name) : nullptr;
}

}  // namespace eng
