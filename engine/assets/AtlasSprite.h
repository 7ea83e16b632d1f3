#pragma once
// A sprite: a small RGBA8 picture with optional 9-slice borders, as the atlas hands it out.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct SpriteBorder {
  // Pixels of each edge that keep their size when the sprite is stretched (9-slice).
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct AtlasSprite {
  std::string pack;  // atlas pack ("UI")
  std::string name;  // sprite name within the pack ("coin_02")
  int width = 0;
  int height = 0;
  // width * height * 4 bytes: R, G, B, A per pixel, rows from the top, straight (not
  // premultiplied) alpha; the byte order of SDL_PIXELFORMAT_RGBA32.
  std::vector<uint8_t> pixels;
  SpriteBorder border;
  // Unique per sprite made in this process: a renderer can key its textures on it.
  uint64_t id = 0;

  bool HasBorder() const { return border.Any(); }
  const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
  uint8_t AlphaAt(int x, int y) const { return At(x, y)[3]; }
};

}  // namespace eng
