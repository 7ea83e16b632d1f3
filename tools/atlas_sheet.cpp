// Paints every sprite of an atlas pack onto one contact sheet PNG, for looking at the icons:
//   atlas_sheet [pack] [out.png] [asset root] [zoom] [name,name,...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"

// Returns 0 when every sprite was drawn, and 1 when one was missing or the PNG could not be
// written. Missing sprites don't stop the sheet from being saved.
int main(int argc, char** argv) {
  std::string pack = argc > 1 ? argv[1] : "UI";
  std::string out = argc > 2 ? argv[2] : "atlas-" + pack + ".png";
  // The root must be set before the first atlas lookup below.
  if (argc > 3) eng::Resources::SetRoot(argv[3]);
  auto names = eng::SpriteAtlas::Names(pack);
  // Text that is not a number reads as 0 and is raised to 1, so the divisions by zoom below stay
  // valid.
  int zoom = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
  if (argc > 5) {
    std::vector<std::string> pick;
    std::string list = argv[5];
    for (size_t at = 0; at <= list.size();) {
      size_t comma = list.find(',', at);
      if (comma == std::string::npos) comma = list.size();
      // Empty entries are skipped: "a,,b" gives a and b.
      if (comma > at) pick.push_back(list.substr(at, comma - at));
      at = comma + 1;
    }
    names = pick;
  }
  const int cell = 112 * zoom, cols = zoom > 1 ? 4 : 10;
  // Rounds up: 23 names in 10 columns give (23 + 9) / 10 = 3 rows.
  int rows = static_cast<int>((names.size() + cols - 1) / cols);
  eng::AtlasSprite sheet;
  sheet.width = cell * cols;
  sheet.height = cell * (rows > 0 ? rows : 1);
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
  // A two-tone background shows both light and dark edges.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      uint8_t* p = &sheet.pixels[(static_cast<size_t>(y) * sheet.width + x) * 4];
      bool dark = ((x / cell) + (y / cell)) % 2 == 1;
      p[0] = dark ? 70 : 226, p[1] = dark ? 78 : 236, p[2] = dark ? 92 : 244, p[3] = 255;
    }
  int i = 0, missing = 0;
  for (auto& name : names) {
    const eng::AtlasSprite* s = eng::SpriteAtlas::Load(pack, name);
    int cx = (i % cols) * cell, cy = (i / cols) * cell;
    // Counted before the check, so a missing sprite leaves its cell blank and the others keep
    // their place in the list.
    ++i;
    if (!s) {
      std::fprintf(stderr, "missing: %s\n", name.c_str());
      ++missing;
      continue;
    }
    // Centres the sprite: one 64 wide at zoom 1 starts (112 - 64) / 2 = 24 pixels into its cell. A
    // larger one gets a negative offset and spills into its neighbours, so the loop clips at the
    // sheet's edges.
    int ox = cx + (cell - s->width * zoom) / 2, oy = cy + (cell - s->height * zoom) / 2;
    for (int y = 0; y < s->height * zoom; ++y)
      for (int x = 0; x < s->width * zoom; ++x) {
        int tx = ox + x, ty = oy + y;
        if (tx < 0 || ty < 0 || tx >= sheet.width || ty >= sheet.height) continue;
        const uint8_t* src = s->At(x / zoom, y / zoom);
        uint8_t* dst = &sheet.pixels[(static_cast<size_t>(ty) * sheet.width + tx) * 4];
        float a = src[3] / 255.f;
        // Blends over the opaque background, adding 0.5 to round: 255 at alpha 128 over 70 gives
        // 163. The sheet's own alpha stays 255.
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(src[c] * a + dst[c] * (1 - a) + 0.5f);
      }
  }
  std::string error;
  if (!eng::SpriteAtlas::WritePng(sheet, out, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: %zu sprites, %d missing\n", out.c_str(), names.size(), missing);
  return missing ? 1 : 0;
}
