/*
 * Keeps painted sprites as files named after a 64-bit key, so that a later run can read pixels
 * instead of painting them. Store writes a fixed header and the raw pixels; Load accepts a file
 * only when header, length and pixel hash all agree, and otherwise reports a miss. Both ask Dir
 * for the folder and do nothing when it is empty. Errors are not reported: a failure only means
 * that the sprite is painted again.
 */
#include "engine/assets/SpriteCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'F', 'G', 'S', 'P', 'R', 'T', '0', '1'};

// Written and read as raw memory, so field order and sizes are the file format: 8+8+8+16+8 = 48
// bytes without padding. Byte order is the machine's own.
struct Header {
  char magic[8];
  uint64_t key;
  int32_t width, height;
  int32_t left, top, right, bottom;
  uint64_t pixelHash;
};

// No value means that no override is set; an empty string is an override that turns the cache off.
std::optional<std::string>& Override() {
  static std::optional<std::string> dir;
  return dir;
}

std::string DefaultDir() {
  // A variable that is set but empty returns an empty folder too, which turns the cache off.
  if (const char* d = std::getenv("FG_SPRITE_CACHE"); d) return std::string(d) == "off" ? std::string() : d;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return (fs::path(x) / "floorguard" / "sprites").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".cache" / "floorguard" / "sprites").string();
  return {};
}

std::string FileFor(uint64_t key) {
  char name[32];
  // Sixteen digits with leading zeros: key 0x2a gives 000000000000002a.sprite.
  std::snprintf(name, sizeof name, "%016llx.sprite", static_cast<unsigned long long>(key));
  return (fs::path(SpriteCache::Dir()) / name).string();
}

// FNV-1a over 8-byte words: the pixels are megabytes and are hashed on every read.
uint64_t PixelHash(const std::vector<uint8_t>& pixels) {
  uint64_t h = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= pixels.size(); i += 8) {
    uint64_t w;
    // memcpy reads the word without asking for alignment.
    std::memcpy(&w, pixels.data() + i, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  // The bytes left over go in singly: 3x1 pixels are 12 bytes, one word and four single steps.
  for (; i < pixels.size(); ++i) h = (h ^ pixels[i]) * 1099511628211ull;
  return h;
}

}  // namespace

uint64_t SpriteCache::Hash(std::string_view bytes, uint64_t seed) {
  uint64_t h = seed;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t SpriteCache::Key(uint64_t recipeFileHash, std::string_view pack, std::string_view name) {
  // The separator between the names keeps pack "ab" with "c" apart from "a" with "bc". The paint
  // revision goes in last, so a new value makes every older file unreachable.
  uint64_t h = Hash(std::string_view(reinterpret_cast<const char*>(&recipeFileHash), sizeof recipeFileHash));
  h = Hash(pack, h);
  h = Hash(std::string_view("\x1f", 1), h);
  h = Hash(name, h);
  return Hash(FG_PAINT_REVISION, h);
}

const std::string& SpriteCache::Dir() {
  if (Override()) return *Override();
  // Worked out once; later changes to the environment have no effect, while SetDir still does.
  static const std::string dir = DefaultDir();
  return dir;
}

void SpriteCache::SetDir(std::string dir) { Override() = std::move(dir); }

// Writes to out only after the last check, so on false the caller can still paint into it.
bool SpriteCache::Load(uint64_t key, AtlasSprite& out) {
  if (Dir().empty()) return false;
  std::ifstream in(FileFor(key), std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key) return false;
  // Checked before the allocation, so a damaged header cannot ask for a huge buffer.
  if (h.width <= 0 || h.height <= 0 || h.width > 8192 || h.height > 8192) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4);
  if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
  // Bytes after the pixels mean that the file is not what the header describes.
  if (in.peek() != std::char_traits<char>::eof()) return false;
  if (PixelHash(pixels) != h.pixelHash) return false;
  out.width = h.width;
  out.height = h.height;
  out.border = SpriteBorder{h.left, h.top, h.right, h.bottom};
  out.pixels = std::move(pixels);
  return true;
}

void SpriteCache::Store(uint64_t key, const AtlasSprite& sprite) {
  if (Dir().empty() || sprite.width <= 0 || sprite.height <= 0) return;
  if (sprite.pixels.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4) return;
  std::error_code ec;
  fs::create_directories(Dir(), ec);
  static std::atomic<uint64_t> serial{0};
  const std::string file = FileFor(key);
  // Process id and serial make the name unique, so two writers of the same key do not share a
  // temporary file. It lies in the same folder, which lets the rename replace the target in one
  // step.
  const std::string temp = file + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".tmp";
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.width = sprite.width;
  h.height = sprite.height;
  h.left = sprite.border.left;
  h.top = sprite.border.top;
  h.right = sprite.border.right;
  h.bottom = sprite.border.bottom;
  h.pixelHash = PixelHash(sprite.pixels);
  {
    // The scope closes the stream, and so flushes it, before the rename below.
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return;
    o.write(reinterpret_cast<const char*>(&h), sizeof h);
    o.write(reinterpret_cast<const char*>(sprite.pixels.data()), static_cast<std::streamsize>(sprite.pixels.size()));
    if (!o) {
      o.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace eng
