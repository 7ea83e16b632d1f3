#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/assets/Resources.h"

namespace eng {
namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads the fmt and data chunks of a RIFF/WAVE file for its format and length.
void ReadWavHeader(const std::string& file, AudioClip& clip) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return;
  uint32_t byteRate = 0;
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return;
    uint32_t size = Le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return;
      clip.channels = Le16(fmt + 2);
      clip.sampleRate = static_cast<int>(Le32(fmt + 4));
      byteRate = Le32(fmt + 8);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (byteRate > 0) clip.length = static_cast<double>(size) / byteRate;
      return;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
    }
  }
}

uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// Ogg Vorbis: the identification header (first page) gives channels and rate; the granule
// position of the last page is the stream's length in samples.
void ReadOggHeader(const std::string& file, AudioClip& clip) {
  std::ifstream in(file, std::ios::binary);
  unsigned char page[58];
  if (!in.read(reinterpret_cast<char*>(page), sizeof page) || std::memcmp(page, "OggS", 4) != 0) return;
  const unsigned char* id = page + 27 + page[26];  // past the segment table
  if (page[26] != 1 || id + 16 > page + sizeof page || std::memcmp(id, "\x01vorbis", 7) != 0) return;
  clip.channels = id[11];
  clip.sampleRate = static_cast<int>(Le32(id + 12));
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  std::streamoff tail = std::min<std::streamoff>(size, 65307);  // a page is at most 65307 bytes
  std::string buf(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(buf.data(), tail)) return;
  size_t at = buf.rfind("OggS");
  if (at == std::string::npos || at + 14 > buf.size() || clip.sampleRate <= 0) return;
  uint64_t granule = Le64(reinterpret_cast<const unsigned char*>(buf.data()) + at + 6);
  if (granule != ~0ull) clip.length = static_cast<double>(granule) / clip.sampleRate;
}

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

const AudioClip* AudioClips::Load(std::string_view path) {
  // Looked up every time a sound plays: the key is composed in room kept between calls.
  thread_local std::string lookup;
  lookup.assign(Resources::Root()).append(1, '\x1f').append(path);
  auto& cache = Cache();
  if (auto it = cache.find(lookup); it != cache.end()) return it->second.get();
  std::string key = lookup;
  auto file = Resources::FindFileWith(path, {".wav", ".ogg", ".mp3", ".flac"});
  if (!file) return nullptr;  // misses are not cached: a sound may be added while developing
  auto clip = std::make_unique<AudioClip>();
  clip->file = *file;
  clip->name = std::filesystem::path(*file).stem().string();
  std::string ext = std::filesystem::path(*file).extension().string();
  if (ext == ".wav") ReadWavHeader(*file, *clip);
  if (ext == ".ogg") ReadOggHeader(*file, *clip);
  const AudioClip* raw = clip.get();
  cache.emplace(std::move(key), std::move(clip));
  return raw;
}

void AudioClips::ClearCache() { Cache().clear(); }

}  // namespace eng
