#pragma once
// Painted sprites kept on disk between runs, so that a start does not paint them again: one file
// per sprite under a key made from the recipe file's text, the sprite's name and the painter's
// build. A file that does not read back whole and checked is ignored and painted over.
//
// The folder is $FG_SPRITE_CACHE when set ("off" turns the cache off), else
// $XDG_CACHE_HOME/floorguard/sprites, else ~/.cache/floorguard/sprites.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/AtlasSprite.h"

namespace eng {

class SpriteCache {
 public:
  // 64-bit FNV-1a, chained through seed.
  static uint64_t Hash(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
  // The key of a painted sprite: its pack's recipe file text hashed, its name, the painter build.
  static uint64_t Key(uint64_t recipeFileHash, std::string_view pack, std::string_view name);

  // The pixels, size and borders of a sprite stored under key; false when there is none usable.
  static bool Load(uint64_t key, AtlasSprite& out);
  // Stores a painted sprite (written beside and renamed, so readers never see half a file).
  static void Store(uint64_t key, const AtlasSprite& sprite);

  // The folder in use; empty: the cache is off.
  static const std::string& Dir();
  // Overrides the folder (empty: off) until the next call; for tests and tools.
  static void SetDir(std::string dir);
};

}  // namespace eng
