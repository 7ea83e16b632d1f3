/*
 * Looks sprites up by name: FindSprite splits the name, loads the atlas entry and hands it to
 * Convert, which builds a sprite from its pixels. Converted sprites stay in one process-wide map
 * keyed by the entry's id, so repeated lookups share a sprite.
 */
#include "engine/render/AtlasSpriteSource.h"

#include <unordered_map>

#include "engine/assets/SpriteAtlas.h"

namespace eng {

namespace {
std::unordered_map<uint64_t, SpritePtr>& Converted() {
  static std::unordered_map<uint64_t, SpritePtr> cache;
  return cache;
}
}  // namespace

// "Atlas/Shop/coin" gives pack "Shop" and name "coin"; "coin" alone gives "UI" and "coin"; "a/b/c"
// fails because the name keeps a slash. Both results are views into full.
bool AtlasSpriteSource::SplitName(std::string_view full, std::string_view& pack, std::string_view& name) {
  if (full.rfind("Atlas/", 0) == 0) full.remove_prefix(6);
  size_t slash = full.find('/');
  if (slash == std::string_view::npos) {
    pack = "UI";
    name = full;
  } else {
    pack = full.substr(0, slash);
    name = full.substr(slash + 1);
  }
  return !pack.empty() && !name.empty() && name.find('/') == std::string_view::npos;
}

SpritePtr AtlasSpriteSource::Convert(const AtlasSprite* s) {
  if (!s || s->width <= 0 || s->height <= 0) return nullptr;
  auto& cache = Converted();
  auto it = cache.find(s->id);
  // An id that returns with another size is converted again and replaces the old entry.
  if (it != cache.end() && it->second->width == s->width && it->second->height == s->height) return it->second;
  auto img = std::make_shared<PixelImage>(s->width, s->height, s->pixels);
  // The atlas gives left, top, right, bottom; sprites keep left, bottom, right, top.
  auto sprite = Sprite::FromImage(s->name, std::move(img),
                                  Vec4(static_cast<float>(s->border.left), static_cast<float>(s->border.bottom),
                                       static_cast<float>(s->border.right), static_cast<float>(s->border.top)));
  cache[s->id] = sprite;
  return sprite;
}

SpritePtr AtlasSpriteSource::FindSprite(std::string_view full) {
  std::string_view pack, name;
  if (!SplitName(full, pack, name)) return nullptr;
  return Convert(SpriteAtlas::Load(pack, name));
}

}  // namespace eng
