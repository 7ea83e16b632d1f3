/*
 * Caches label layouts and line pictures under string keys made of the text and the settings that
 * shape it. A lookup stamps its entry with the current frame, and Evict drops entries whose stamp
 * is too old. Plain and outlined pictures share one map.
 */
#include "engine/render/TextCache.h"

#include <algorithm>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderParts.h"
#include "engine/ui/Text.h"

namespace eng::render {

// The returned reference survives later insertions, but not the eviction or release of its entry.
const TextLayoutResult& TextCache::LayoutFor(const Text& t, const TextLayoutParams& p, bool& ok) {
  std::string key = t.text();
  key += '\x1f';
  // Box sizes are keyed in quarter pixels: widths 100.1 and 100.2 both give 400 and share a
  // layout.
  key += std::to_string(p.fontPx) + ',' + std::to_string(p.minPx) + ',' + std::to_string(p.maxPx) + ',' +
         std::to_string(static_cast<int>(p.width * 4)) + ',' + std::to_string(static_cast<int>(p.height * 4)) + ',' +
         (p.wrap ? 'w' : 'o') + (p.truncate ? 't' : 'o') + (p.bestFit ? 'b' : 'n') + (t.bold ? 'B' : 'r') + ',' +
         std::to_string(static_cast<int>(p.lineSpacing * 100));
  // Stamped on a hit and on a miss alike, so each layout has a use entry for Evict to find it by.
  layoutUse[key] = frame;
  auto it = layouts.find(key);
  if (it != layouts.end()) {
    ok = true;
    return it->second;
  }
  FontLibrary& font = FontLibrary::Instance();
  bool bold = t.bold;
  TextLayoutResult r = TextLayout::Layout(
      t.text(), p, [&](std::string_view line, int px) { return static_cast<float>(font.LineWidth(line, px, bold)); },
      [&](int px) { return static_cast<float>(font.LineSkip(px)); });
  ok = true;
  return layouts[key] = std::move(r);
}

PixelImagePtr TextCache::LineImage(const std::string& line, int px, bool bold, int outline) {
  std::string key = line;
  key += '\x1f';
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline);
  auto it = texts.find(key);
  if (it != texts.end()) {
    it->second.lastFrame = frame;
    return it->second.image;
  }
  PixelImagePtr img = FontLibrary::Instance().RenderLine(line, px, bold, outline);
  // A null picture is cached too, so a line that cannot be rendered is not tried again every
  // frame.
  texts[key] = TextEntry{img, frame};
  return img;
}

PixelImagePtr TextCache::OutlinedLineImage(const std::string& line, int px, bool bold, int outline, Color32 fill,
                                           Color32 rim) {
  std::string key = line;
  // A different separator from LineImage's keeps the two kinds of key apart in the shared map.
  key += '\x1e';
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline) +
         Color::FromBytes(fill.r, fill.g, fill.b, fill.a).ToHex() +
         Color::FromBytes(rim.r, rim.g, rim.b, rim.a).ToHex();
  auto it = texts.find(key);
  if (it != texts.end()) {
    it->second.lastFrame = frame;
    return it->second.image;
  }
  // Both pictures serve as masks through their alpha. They are cached without colour, so the same
  // line in other colours reuses them.
  PixelImagePtr outer = LineImage(line, px, bold, outline);
  PixelImagePtr inner = LineImage(line, px, bold, 0);
  PixelImagePtr img;
  if (outer) {
    img = std::make_shared<PixelImage>(outer->width(), outer->height());
    for (int y = 0; y < outer->height(); ++y)
      for (int x = 0; x < outer->width(); ++x) img->Blend(x, y, rim, outer->Get(x, y).a / 255.f);
    // The fill is blended over the rim, moved by outline right and down to sit inside the wider
    // picture.
    if (inner)
      for (int y = 0; y < inner->height(); ++y)
        for (int x = 0; x < inner->width(); ++x) img->Blend(x + outline, y + outline, fill, inner->Get(x, y).a / 255.f);
  }
  texts[key] = TextEntry{img, frame};
  return img;
}

void TextCache::Evict() {
  // With a limit of 180, a picture last used in frame 100 stays through frame 280 and goes in 281.
  for (auto it = texts.begin(); it != texts.end();)
    it = (frame - it->second.lastFrame > kEvictFrames) ? texts.erase(it) : std::next(it);
  for (auto it = layoutUse.begin(); it != layoutUse.end();) {
    if (frame - it->second > kEvictFrames) {
      // The layout is erased first, while it->first still holds the key.
      layouts.erase(it->first);
      it = layoutUse.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::ReleaseAll() {
  texts.clear();
  layouts.clear();
  layoutUse.clear();
}

}  // namespace eng::render
