#include "engine/anim/AudioBackend.h"

#include "engine/time/Time.h"

namespace eng {

namespace {
std::shared_ptr<AudioBackend>& Installed() {
  static std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::Get() { return *Installed(); }

void AudioBackend::Set(std::shared_ptr<AudioBackend> backend) {
  Installed() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

int NullAudioBackend::Play(const std::string& clip, float volume, bool loop) {
  // A long run plays millions of clips: keep the recent ones and forget voices that ended.
  if (played_.size() >= 8192) played_.erase(played_.begin(), played_.begin() + 4096);
  if (voices_.size() >= 1024)
    std::erase_if(voices_, [](const auto& v) { return !v.second.loop && Time::unscaledTime() >= v.second.endsAt; });
  played_.push_back({clip, volume, loop});
  auto it = lengths_.find(clip);
  float length = it != lengths_.end() ? it->second : 1.f;
  int id = nextVoice_++;
  voices_[id] = {clip, volume, loop, Time::unscaledTime() + length};
  return id;
}

void NullAudioBackend::Stop(int voice) {
  if (IsPlaying(voice)) ++stops_;  // stopping a clip that has already ended stops nothing
  voices_.erase(voice);
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return it->second.loop || Time::unscaledTime() < it->second.endsAt;
}

float NullAudioBackend::VolumeOf(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() ? it->second.volume : 0.f;
}

void NullAudioBackend::Clear() {
  played_.clear();
  voices_.clear();
  stops_ = 0;
}

}  // namespace eng
