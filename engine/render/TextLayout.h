#pragma once
// Line breaking and fitting of a label, independent of the font: the caller supplies the line
// width at a pixel size. Lines break at spaces and between CJK characters (closing punctuation
// stays on the line before, opening punctuation moves to the line after), at explicit line feeds,
// and inside a word only when the word alone is wider than the line. Best fit prefers a smaller size
// that keeps every word whole (a price such as "999.9aa" on one line) to a larger one that breaks one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextLayoutParams {
  float width = 0.f, height = 0.f;  // the box, pixels
  int fontPx = 22;
  bool wrap = true;
  bool truncate = true;  // drop lines below the box (the first always stays)
  bool bestFit = false;
  int minPx = 10;
  int maxPx = 0;  // 0: fontPx
  float lineSpacing = 1.f;
};

struct TextLayoutResult {
  int fontPx = 0;
  float lineHeight = 0.f;  // baseline to baseline, pixels
  std::vector<std::string> lines;
  std::vector<float> widths;
  bool brokeWord = false;  // a word wider than the line was broken between characters
  float BlockHeight() const { return lineHeight * static_cast<float>(lines.size()); }
};

class TextLayout {
 public:
  using MeasureFn = std::function<float(std::string_view line, int px)>;
  using LineSkipFn = std::function<float(int px)>;

  // Splits text into lines no wider than maxWidth (< 0: only at line feeds); *brokeWord (when given)
  // says whether a word had to be broken between characters.
  static std::vector<std::string> Wrap(std::string_view text, float maxWidth, int px, const MeasureFn& measure,
                                       bool* brokeWord = nullptr);
  static TextLayoutResult Layout(std::string_view text, const TextLayoutParams& params, const MeasureFn& measure,
                                 const LineSkipFn& lineSkip);

  // Code point helpers.
  static bool IsCjk(char32_t c);
  static bool NoLineStart(char32_t c);  // closing punctuation
  static bool NoLineEnd(char32_t c);    // opening punctuation
};

}  // namespace eng
