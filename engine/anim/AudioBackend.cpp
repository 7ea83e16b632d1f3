#include "engine/anim/AudioBackend.h"

#include <algorithm>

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
  // Each time the list has doubled since the last sweep, so that it stays about twice what sounds
  // at once and finding a voice stays short.
  if (voices_.size() >= sweepAt_) {
    const double now = Time::unscaledTime();
    std::erase_if(voices_, [now](const Voice& v) { return !v.loop && now >= v.endsAt; });
    sweepAt_ = std::max<size_t>(kFirstSweep, 2 * voices_.size());
  }
  played_.push_back({clip, volume, loop});
  auto it = lengths_.find(clip);
  float length = it != lengths_.end() ? it->second : 1.f;
  int id = nextVoice_++;
  voices_.push_back({id, volume, loop, Time::unscaledTime() + length});
  return id;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int id) const {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& v, int i) { return v.id < i; });
  return it != voices_.end() && it->id == id ? &*it : nullptr;
}

void NullAudioBackend::Stop(int voice) {
  if (IsPlaying(voice)) ++stops_;  // stopping a clip that has already ended stops nothing
  if (const Voice* v = Find(voice)) voices_.erase(voices_.begin() + (v - voices_.data()));
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && (v->loop || Time::unscaledTime() < v->endsAt);
}

float NullAudioBackend::VolumeOf(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.f;
}

void NullAudioBackend::Clear() {
  played_.clear();
  voices_.clear();
  sweepAt_ = kFirstSweep;
  stops_ = 0;
}

}  // namespace eng
