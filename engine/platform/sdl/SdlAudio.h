#pragma once
// Sound through SDL: one output device (44.1 kHz stereo) and a small mixer of voices. Clips are
// the game's "Sound/<name>" resources, WAV or Ogg Vorbis, decoded on first play and kept. Other
// formats, and clips that cannot be found, log one warning each and play nothing.
// The mixer works without a device too (Mix), which is how tests hear it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AudioBackend.h"

namespace eng {

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output device; false (with a warning) when there is none.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  // Mixes the next `frames` stereo frames of every voice into out (interleaved floats) and
  // retires voices that have ended.
  void Mix(float* out, int frames);
  size_t voiceCount() const;

 private:
  struct Pcm {
    std::vector<float> samples;  // interleaved stereo at kRate
  };
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    size_t frame = 0;
    float volume = 1.f;
    bool loop = false;
  };
  std::shared_ptr<const Pcm> Decode(const std::string& clip);

  std::map<std::string, std::shared_ptr<const Pcm>> cache_;
  std::set<std::string> reported_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
  mutable std::mutex mutex_;
  uint32_t device_ = 0;
  bool started_ = false;
};

}  // namespace eng
