#include "engine/assets/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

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

void ReadOggHeader(const std::string& file, AudioClip& clip) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!v) return;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  clip.channels = info.channels;
  clip.sampleRate = static_cast<int>(info.sample_rate);
  clip.length = stb_vorbis_stream_length_in_seconds(v);
  stb_vorbis_close(v);
}

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

const AudioClip* AudioClips::Load(std::string_view path) {
  std::string key = Resources::Root() + '\x1f' + std::string(path);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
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
