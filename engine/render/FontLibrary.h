#pragma once
// The game's one font (WenQuanYi Micro Hei, Chinese and Latin), rasterised with SDL_ttf at any
// pixel size. The file is found at run time: $FG_FONT, then the usual Debian locations. When it
// cannot be found one error line says so (and which package to install) and text is not drawn.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/PixelImage.h"

namespace eng {

class FontLibrary {
 public:
  static FontLibrary& Instance();
  ~FontLibrary();

  // Loads the font on first use; false (after one error line) when there is none.
  bool Available();
  const std::string& path() const { return path_; }
  // $FG_FONT, then the standard places (or the list set below).
  static std::vector<std::string> SearchPaths();
  // Replaces the standard places (empty: back to them) and forgets the loaded font.
  void SetSearchPaths(std::vector<std::string> paths);

  // Width of one line in pixels at that size (no outline).
  int LineWidth(std::string_view utf8, int px, bool bold);
  // Distance between baselines / glyph box height at that size.
  int LineSkip(int px);
  int Height(int px);
  // White glyphs on transparent, one line. outlinePx > 0 renders the glyphs grown by that many
  // pixels (for an outline drawn behind the plain glyphs, offset by -outlinePx).
  PixelImagePtr RenderLine(std::string_view utf8, int px, bool bold, int outlinePx);

  // Forgets the loaded font (tests that switch FG_FONT).
  void Reset();

  // The font file's bytes: mapped read-only from the file (FreeType reads only the tables and
  // glyphs it needs), or read whole where it cannot be mapped.
  struct FontBytes;

 private:
  FontLibrary() = default;
  struct FontHandle;
  FontHandle* Get(int px, bool bold, int outline);

  bool tried_ = false;
  bool ok_ = false;
  std::string path_;
  std::unique_ptr<FontBytes> data_;
  static std::vector<std::string>& OverridePaths();
  std::map<std::tuple<int, bool, int>, std::unique_ptr<FontHandle>> fonts_;
};

}  // namespace eng
