/*
 * Finds one font file, keeps its bytes in memory and uses SDL_ttf to measure and draw single lines
 * of text. The public measuring and drawing calls go through Available, which loads the font on
 * first use, and then Get, which hands out an open font for the style and size. Open fonts read
 * straight from the loaded bytes, so they must be closed before those bytes are released. Failures
 * yield zero, the pixel size or nullptr rather than an exception.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {

// Holds the font file either as a read-only mapping or as a copy; data and size describe whichever
// is in use. The destructor unmaps only a mapping, while the vector frees itself.
struct FontLibrary::FontBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> copy;  // when the file could not be mapped
  void* mapped = nullptr;

  bool Map(const std::string& path) {
#ifndef __EMSCRIPTEN__
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // An empty file cannot be mapped, as mmap rejects a length of zero.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (m != MAP_FAILED) {
        mapped = m;
        data = static_cast<const uint8_t*>(m);
        size = static_cast<size_t>(st.st_size);
      }
    }
    // The mapping stays valid after the descriptor is closed, so it is closed on success and
    // failure alike.
    close(fd);
#else
    (void)path;
#endif
    return mapped != nullptr;
  }
  ~FontBytes() {
#ifndef __EMSCRIPTEN__
    if (mapped) munmap(mapped, size);
#endif
  }
};

// Owns one open SDL_ttf font and closes it. px lets Get skip resizing when the size already fits.
struct FontLibrary::FontHandle {
  TTF_Font* font = nullptr;
  int px = 0;  // the size it is set to
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {

// Opens a font file. A path that names a folder, a device or a pipe is not a font: it is passed
// over with a warning (reading one would fail or never end).
std::unique_ptr<FontLibrary::FontBytes> OpenFontFile(const std::string& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return nullptr;
  if (!std::filesystem::is_regular_file(status)) {
    Log::Warning("Text: " + path + " is not a font file (a folder or a special file); it is passed over");
    return nullptr;
  }
  auto bytes = std::make_unique<FontLibrary::FontBytes>();
  // Mapping avoids copying the file; the stream below is the fallback where mapping fails or does
  // not exist.
  if (bytes->Map(path)) return bytes;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // One read of the size the file has (it is several megabytes).
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    bytes->copy.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes->copy.data()), static_cast<std::streamsize>(bytes->copy.size()));
    // Trims the buffer to what was really read, so a short read leaves no zero bytes counted as
    // font data.
    bytes->copy.resize(static_cast<size_t>(in.gcount()));
  } catch (const std::exception& e) {
    Log::Warning("Text: cannot read the font " + path + ": " + e.what());
    return nullptr;
  }
  bytes->data = bytes->copy.data();
  bytes->size = bytes->copy.size();
  return bytes->size ? std::move(bytes) : nullptr;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary lib;
  return lib;
}

// The body runs before any member is destroyed, so the fonts close while their bytes still exist.
FontLibrary::~FontLibrary() { fonts_.clear(); }

std::vector<std::string>& FontLibrary::OverridePaths() {
  static std::vector<std::string> paths;
  return paths;
}

// Reset drops the loaded font, so the next use searches the new paths.
void FontLibrary::SetSearchPaths(std::vector<std::string> paths) {
  OverridePaths() = std::move(paths);
  Reset();
}

// FG_FONT comes first even when override paths are set; those replace only the built-in list. The
// order is the priority, since Available takes the first file that yields bytes.
std::vector<std::string> FontLibrary::SearchPaths() {
  std::vector<std::string> paths;
  if (const char* env = std::getenv("FG_FONT"); env && *env) paths.emplace_back(env);
  if (!OverridePaths().empty()) {
    paths.insert(paths.end(), OverridePaths().begin(), OverridePaths().end());
    return paths;
  }
  paths.emplace_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  paths.emplace_back("/usr/share/fonts/wqy-microhei/wqy-microhei.ttc");
  paths.emplace_back("/usr/local/share/fonts/wqy-microhei.ttc");
  return paths;
}

bool FontLibrary::Available() {
  if (tried_) return ok_;
  // Set before the work, so a failure is remembered too: the search and its log lines are not
  // repeated for each piece of text until Reset.
  tried_ = true;
  // TTF_WasInit avoids a second start after Reset.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Text: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }
  std::vector<std::string> paths = SearchPaths();
  for (const std::string& p : paths) {
    data_ = OpenFontFile(p);
    if (!data_) continue;
    path_ = p;
    ok_ = true;
    break;
  }
  if (!ok_) {
    std::string where;
    for (auto& p : paths) where += (where.empty() ? "" : ", ") + p;
    Log::Error("Text: the CJK font was not found (looked in " + where +
               "); install the Debian package fonts-wqy-microhei or set FG_FONT to a font file. Text is not drawn.");
    return false;
  }
  // Check that it opens at all.
  if (!Get(22, false, 0)) {
    Log::Error("Text: cannot open the font " + path_ + ": " + TTF_GetError() + ". Text is not drawn.");
    ok_ = false;
  }
  return ok_;
}

void FontLibrary::Reset() {
  // Fonts go first because they still read from data_.
  fonts_.clear();
  data_.reset();
  path_.clear();
  tried_ = false;
  ok_ = false;
}

// One open font per style (bold, outline) set to the size asked for: every open font is a face of
// its own for FreeType, whose hinter first surveys all of the font's characters for each face.
FontLibrary::FontHandle* FontLibrary::Get(int px, bool bold, int outline) {
  if (!data_) return nullptr;
  // Clamped before use, so sizes beyond the range share its end: a request for 600 gets 512.
  px = std::clamp(px, 1, 512);
  outline = std::clamp(outline, 0, 64);
  // The size is not part of the key. A returned handle therefore keeps its size only until the
  // next Get for the same style; use it before asking again.
  auto key = std::make_tuple(0, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    FontHandle* h = it->second.get();
    if (h->px != px) {
      if (TTF_SetFontSize(h->font, px) != 0) return nullptr;
      // Recorded only after success, so a failed resize is tried again next time.
      h->px = px;
    }
    return h;
  }
  // SDL reads this memory in place and makes no copy, which ties every open font to data_.
  SDL_RWops* rw = SDL_RWFromConstMem(data_->data, static_cast<int>(data_->size));
  // The 1 makes SDL_ttf close the stream with the font, and also when opening fails. The last 0
  // picks the first face of a collection file.
  TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  auto h = std::make_unique<FontHandle>();
  h->font = f;
  h->px = px;
  FontHandle* raw = h.get();
  fonts_[key] = std::move(h);
  return raw;
}

int FontLibrary::LineWidth(std::string_view utf8, int px, bool bold) {
  if (utf8.empty() || !Available()) return 0;
  FontHandle* h = Get(px, bold, 0);
  if (!h) return 0;
  // A string_view need not end in a null byte, which SDL_ttf's C strings require.
  std::string s(utf8);
  int w = 0, hgt = 0;
  if (TTF_SizeUTF8(h->font, s.c_str(), &w, &hgt) != 0) return 0;
  return w;
}

// Falls back to the pixel size, so layout still gets a usable line distance without a font.
int FontLibrary::LineSkip(int px) {
  if (!Available()) return px;
  FontHandle* h = Get(px, false, 0);
  return h ? TTF_FontLineSkip(h->font) : px;
}

int FontLibrary::Height(int px) {
  if (!Available()) return px;
  FontHandle* h = Get(px, false, 0);
  return h ? TTF_FontHeight(h->font) : px;
}

PixelImagePtr FontLibrary::RenderLine(std::string_view utf8, int px, bool bold, int outlinePx) {
  if (utf8.empty() || !Available()) return nullptr;
  FontHandle* h = Get(px, bold, outlinePx);
  if (!h) return nullptr;
  std::string s(utf8);
  // Drawn in white, so multiplying by a vertex colour gives exactly that colour; the glyph shape
  // lies in the alpha channel.
  SDL_Surface* surf = TTF_RenderUTF8_Blended(h->font, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;
  // RGBA32 means the bytes lie in memory as r, g, b, a on either byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  if (!rgba) return nullptr;
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4, while the image gets rows
  // without padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  auto img = std::make_shared<PixelImage>(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace eng
