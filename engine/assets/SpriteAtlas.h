#pragma once
// Sprites by pack and name, the resource "Atlas/<pack>/<name>". A sprite is either a PNG file
// assets/Atlas/<pack>/<name>.png or a procedural recipe in assets/Atlas/<pack>.json (format in
// engine/assets/ATLAS.md); a PNG wins over a recipe of the same name. Sprites are made on first
// use and cached for the process; the pointers stay valid until ClearCache.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AtlasSprite.h"

namespace eng {

class SpriteAtlas {
 public:
  // nullptr when the pack has no such sprite (not logged: the caller reports its own line) or its
  // recipe cannot be painted (logged).
  static const AtlasSprite* Load(std::string_view pack, std::string_view name);
  // Every sprite name a pack offers: its recipes in file order, then PNG-only names sorted.
  static std::vector<std::string> Names(std::string_view pack);
  // Every pack below Atlas/ (a recipe file or a folder of PNGs), sorted.
  static std::vector<std::string> Packs();
  // Forgets every sprite and recipe file; earlier pointers dangle. Tests and tools only.
  static void ClearCache();

  // PNG files (any channel count in, RGBA8 out).
  static std::optional<AtlasSprite> ReadPng(const std::string& file, std::string* error = nullptr);
  static bool WritePng(const AtlasSprite& sprite, const std::string& file, std::string* error = nullptr);
};

}  // namespace eng
