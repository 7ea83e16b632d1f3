#pragma once
// The sprite source over the game's atlases (engine/assets/SpriteAtlas): names are
// "<name>" (the "UI" pack), "<pack>/<name>" or "Atlas/<pack>/<name>". It is what SpriteSource
// falls back to when no other source was installed, so prefabs may name atlas sprites directly.
#include <map>
#include <string_view>

#include "engine/render/SpriteSource.h"

namespace eng {

struct AtlasSprite;

class AtlasSpriteSource : public SpriteSource {
 public:
  SpritePtr FindSprite(std::string_view name) override;

  // The sprite for an atlas sprite, converted once per atlas sprite; nullptr for nullptr.
  static SpritePtr Convert(const AtlasSprite* sprite);
  // Splits a sprite name into pack and name; false when it is not a valid atlas name.
  static bool SplitName(std::string_view full, std::string_view& pack, std::string_view& name);
};

}  // namespace eng
