/*
 * Sends name lookups to the installed source, or to a shared atlas source when none is installed.
 */
#include "engine/render/SpriteSource.h"

#include "engine/render/AtlasSpriteSource.h"

namespace eng {

namespace {
// A static inside a function is built on first use, so Install also works during static
// initialisation.
std::shared_ptr<SpriteSource>& InstalledSource() {
  static std::shared_ptr<SpriteSource> source;
  return source;
}
}  // namespace

void SpriteSource::Install(std::shared_ptr<SpriteSource> source) { InstalledSource() = std::move(source); }
SpriteSource* SpriteSource::Installed() { return InstalledSource().get(); }

SpritePtr SpriteSource::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  if (SpriteSource* s = Installed()) return s->FindSprite(name);
  static AtlasSpriteSource atlas;
  return atlas.FindSprite(name);
}

}  // namespace eng
