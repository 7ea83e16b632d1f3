/*
 * Plays music and effects through two audio sources that are made on demand by whichever call
 * needs them first. Both paths check a clip name through LocalAssetMgr, then give the source a
 * path built from the same prefix; effects pass a time gate for their name before that. Start also
 * sends button clicks down the effect path through a static pointer, which OnDestroy clears.
 */
#include "base/SoundMgr.h"

#include <algorithm>
#include <cmath>

#include "base/GameSettings.h"
#include "base/LocalAssetMgr.h"
#include "engine/anim/AudioSource.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

void SoundMgr::Start() {
  MakePlayers();
  GameSettings::Instance()->ApplySound();
  // Every button answers a tap.
  tapOwner_ = this;
  eng::Button::SetOnAnyClick([] {
    if (tapOwner_) tapOwner_->PlaySound("tap");
  });
}

void SoundMgr::OnDestroy() {
  // The click hook belongs to the instance that last ran Start; another one going away must leave
  // it in place.
  if (tapOwner_ != this) return;
  tapOwner_ = nullptr;
  eng::Button::SetOnAnyClick(nullptr);
}

// The players live on children of their own; a call before the first frame makes them early.
void SoundMgr::MakePlayers() {
  auto make = [&](const char* name, bool loop) {
    eng::Node* child = node()->Find(name);
    if (!child) {
      child = node()->scene()->CreateNode(name, node());
    }
    auto* source = child->GetComponent<eng::AudioSource>();
    if (!source) source = child->AddComponent<eng::AudioSource>();
    source->loop = loop;
    source->playOnAwake = false;
    return source;
  };
  if (!bgSource) bgSource = make("musicBg", true);
  if (!soundSource) soundSource = make("soundGo", false);
}

void SoundMgr::PlayMusic(const std::string& _name) {
  MakePlayers();
  const eng::AudioClip* clip = LocalAssetMgr::Instance()->Load_Music(_name);
  // A missing clip returns before the source is touched, so the music already playing goes on.
  if (!clip) return;
  musicLength_ = static_cast<float>(clip->length);
  bgSource->clip = std::string(LocalAssetMgr::basic_music) + _name;
  bgSource->Play();
}

void SoundMgr::PlaySound(const std::string& _name) {
  double now = eng::Time::unscaledTime();
  // try_emplace stores now only for a new name, so a first play passes at once. With playCD 0.1, a
  // name started at 5.00 is dropped at 5.05 without moving its record, and plays again at 5.12.
  auto [it, first] = playRecord.try_emplace(_name, now);
  if (!first) {
    if (now - it->second < playCD) return;
    it->second = now;
  }
  MakePlayers();
  if (!LocalAssetMgr::Instance()->Load_Music(_name)) return;
  clipPath_.assign(LocalAssetMgr::basic_music).append(_name);
  soundSource->PlayOneShot(clipPath_);
}

namespace {
void SetLoudness(eng::AudioSource* source, float vol, bool close) {
  // NaN would come out of clamp unchanged, so a volume that is not finite becomes 1 instead.
  float v = std::isfinite(vol) ? std::clamp(vol, 0.f, 1.f) : 1.f;
  source->SetVolume(close ? 0.f : v);
}
}  // namespace

void SoundMgr::SetMusicVol(float vol, bool close) {
  MakePlayers();
  SetLoudness(bgSource, vol, close);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
  MakePlayers();
  SetLoudness(soundSource, vol, close);
}

float SoundMgr::GetMusicLength() const { return bgSource && !bgSource->clip.empty() ? musicLength_ : 0.f; }
