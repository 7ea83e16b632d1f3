/*
 * Decodes sound clips to stereo floats at one fixed rate and sums the playing ones into the output
 * device's buffer. Play takes a clip's samples from Decode, which caches them, and registers a
 * voice under a new id. SDL then calls Mix from its own audio thread through Callback, and Mix
 * advances each voice and drops the finished ones. The mutex guards the voice table, which both
 * threads use. The clip cache and the set of reported clips are touched outside it, so calls to
 * Play must not overlap.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/AudioClip.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
// SDL gives the buffer size in bytes, while Mix counts stereo frames: 8192 bytes / (4 bytes * 2
// channels) = 1024 frames.
void Callback(void* user, Uint8* stream, int len) {
  static_cast<SdlAudio*>(user)->Mix(reinterpret_cast<float*>(stream),
                                    len / static_cast<int>(sizeof(float) * SdlAudio::kChannels));
}

// Converts any SDL-described PCM to interleaved stereo floats at the mixer's rate.
bool Convert(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes, std::vector<float>& out) {
  SDL_AudioStream* s = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, SdlAudio::kChannels,
                                          SdlAudio::kRate);
  if (!s) return false;
  // The flush makes the stream release the samples its resampler still holds back; without it the
  // end of the clip would be missing.
  bool ok = SDL_AudioStreamPut(s, data, bytes) == 0 && SDL_AudioStreamFlush(s) == 0;
  if (ok) {
    int avail = SDL_AudioStreamAvailable(s);
    out.resize(static_cast<size_t>(avail) / sizeof(float));
    int got = avail > 0 ? SDL_AudioStreamGet(s, out.data(), avail) : 0;
    out.resize(static_cast<size_t>(std::max(0, got)) / sizeof(float));
  }
  SDL_FreeAudioStream(s);
  return ok;
}
}  // namespace

// Closing the device first stops the callback, which holds a raw pointer to this object, before
// the members it uses are destroyed.
SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays silently");
    return false;
  }
  // Set before the device is opened, so that Close gives the audio subsystem back even when
  // opening fails.
  started_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = this;
  // With no format changes allowed (the last 0), SDL converts to the hardware's format itself, so
  // Mix can rely on kRate, kChannels and floats whatever the device is.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("Audio: cannot open the sound device (") + SDL_GetError() + "); the game plays silently");
    Close();
    return false;
  }
  // SDL opens a device paused; the callback starts running only from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Takes no lock: closing the device waits for a running callback, which may itself be waiting for
// the mutex. Can be called repeatedly, since both handles are reset.
void SdlAudio::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started_ = false;
}

// Failures are not cached, so a failing clip is looked up again on each play, but it is logged
// only once. The cache key is the name as passed: "click" and "Sound/click" load the same path yet
// get separate entries.
std::shared_ptr<const SdlAudio::Pcm> SdlAudio::Decode(const std::string& clip) {
  auto it = cache_.find(clip);
  if (it != cache_.end()) return it->second;
  std::string path = clip.rfind("Sound/", 0) == 0 ? clip : "Sound/" + clip;
  const AudioClip* info = AudioClips::Load(path);
  auto report = [&](const std::string& line) {
    if (reported_.insert(clip).second) Log::Warning(line);
  };
  if (!info) {
    report("Audio: no sound file for " + path);
    return nullptr;
  }
  std::string ext = std::filesystem::path(info->file).extension().string();
  auto pcm = std::make_shared<Pcm>();
  bool ok = false;
  if (ext == ".wav") {
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(info->file.c_str(), &wav, &buf, &len)) {
      ok = Convert(wav.format, wav.channels, wav.freq, buf, static_cast<int>(len), pcm->samples);
      SDL_FreeWAV(buf);
    }
  } else if (ext == ".ogg") {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_filename(info->file.c_str(), &channels, &rate, &data);
    if (frames > 0 && data) {
      ok = Convert(AUDIO_S16SYS, channels, rate, data, frames * channels * static_cast<int>(sizeof(short)),
                   pcm->samples);
      std::free(data);
    }
  } else {
    report("Audio: cannot play " + info->file + ": only WAV and Ogg Vorbis sounds are supported");
    return nullptr;
  }
  if (!ok) {
    report("Audio: cannot decode " + info->file);
    return nullptr;
  }
  cache_[clip] = pcm;
  return pcm;
}

// Decoding happens before the lock is taken, so a slow first load does not stall the audio thread.
// Ids start at 1, which leaves 0 to mean that nothing plays.
int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  std::shared_ptr<const Pcm> pcm = Decode(clip);
  if (!pcm || pcm->samples.empty()) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  int id = nextVoice_++;
  voices_[id] = Voice{pcm, 0, std::clamp(volume, 0.f, 1.f), loop};
  return id;
}

void SdlAudio::Stop(int voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(voice);
}

void SdlAudio::SetVolume(int voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

bool SdlAudio::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.count(voice) > 0;
}

size_t SdlAudio::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void SdlAudio::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const std::vector<float>& s = v.pcm->samples;
    size_t total = s.size() / kChannels;
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      if (v.frame >= total) {
        // The total == 0 test keeps a looping clip shorter than one frame from reading past its
        // samples.
        if (!v.loop || total == 0) {
          ended = true;
          break;
        }
        v.frame = 0;
      }
      for (int c = 0; c < kChannels; ++c) out[f * kChannels + c] += s[v.frame * kChannels + c] * v.volume;
      ++v.frame;
    }
    // Retires a voice that ended exactly at the buffer's end: a 1024-frame clip in a 1024-frame
    // buffer is gone after this call, not the next.
    if (!ended && !v.loop && v.frame >= total) ended = true;
    it = ended ? voices_.erase(it) : std::next(it);
  }
  // Clamped after summing, as voices add up: 0.8 + 0.7 gives 1.5, which becomes 1.
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace eng
