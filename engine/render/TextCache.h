#pragma once
// The renderer's text: the layout of each label (lines, sizes) and the picture of each line at
// each size, kept while in use, so that a label that does not change costs no font work.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Color.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextLayout.h"

namespace eng {
class Text;
}

namespace eng::render {

class TextCache {
 public:
  explicit TextCache(const int64_t& currentFrame) : frame(currentFrame) {}

  const TextLayoutResult& LayoutFor(const Text& t, const TextLayoutParams& p, bool& ok);
  PixelImagePtr LineImage(const std::string& line, int px, bool bold, int outline);
  // A line with its rim, coloured in advance: one picture to draw.
  PixelImagePtr OutlinedLineImage(const std::string& line, int px, bool bold, int outline, Color32 fill, Color32 rim);
  // Forgets what has not been drawn for a while.
  void Evict();
  void ReleaseAll();
  int size() const { return static_cast<int>(texts.size()); }

 private:
  const int64_t& frame;
  struct TextEntry {
    PixelImagePtr image;
    int64_t lastFrame = 0;
  };
  std::unordered_map<std::string, TextEntry> texts;
  std::unordered_map<std::string, TextLayoutResult> layouts;
  std::unordered_map<std::string, int64_t> layoutUse;
};

}  // namespace eng::render
