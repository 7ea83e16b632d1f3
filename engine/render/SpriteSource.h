#pragma once
// Turns sprite names into sprites. The asset layer installs the source that reads the game's
// atlases; SpriteRegistry is a simple in-memory source for procedural sprites and tests.
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

namespace eng {

class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  // The sprite of that name, or nullptr.
  virtual SpritePtr FindSprite(std::string_view name) = 0;

  // The process-wide source images resolve names through (nullptr: the atlases).
  static void Install(std::shared_ptr<SpriteSource> source);
  static SpriteSource* Installed();
  // Through the installed source, else the game's atlases; nullptr when there is no such sprite.
  static SpritePtr Find(std::string_view name);
};

}  // namespace eng
