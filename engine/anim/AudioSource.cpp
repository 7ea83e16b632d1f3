/*
 * Plays one main clip and any number of overlapping one-shots through the installed AudioBackend,
 * keeping only their voice ids, where 0 means no voice. The public volume and mute fields are
 * turned into one loudness, which LateUpdate sends to the main voice when it has changed.
 * Disabling the component stops everything it started.
 */
#include "engine/anim/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AudioBackend.h"
#include "engine/core/Fields.h"
#include "engine/log/Log.h"

namespace eng {

void AudioSource::LoadFields(const Fields& f) {
  clip = f.GetString("clip", clip);
  volume = f.GetFloat("volume", volume);
  mute = f.GetBool("mute", mute);
  loop = f.GetBool("loop", loop);
  playOnAwake = f.GetBool("playOnAwake", playOnAwake);
}

float AudioSource::Loudness() const {
  if (mute) return 0.f;
  // A NaN or infinite volume plays at full loudness, as clamp would let NaN through.
  return std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

void AudioSource::Play() {
  if (clip.empty()) {
    Log::Warning("AudioSource '" + name() + "': Play with no clip");
    return;
  }
  auto& backend = AudioBackend::Get();
  if (voices_.main) backend.Stop(voices_.main);
  // Remembered so that PushVolume does not send the same value again.
  voices_.sentVolume = Loudness();
  voices_.main = backend.Play(clip, voices_.sentVolume, loop);
}

void AudioSource::Stop() {
  if (voices_.main) AudioBackend::Get().Stop(voices_.main);
  voices_.main = 0;
}

bool AudioSource::isPlaying() const { return voices_.main && AudioBackend::Get().IsPlaying(voices_.main); }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  if (oneShotClip.empty()) {
    Log::Warning("AudioSource '" + name() + "': PlayOneShot with no clip");
    return;
  }
  auto& backend = AudioBackend::Get();
  // The voices that ended leave the list each time it has doubled since they last did: stopping
  // one that ended stops nothing, and asking after every voice on every shot cost more than the shot.
  auto& shots = voices_.oneShots;
  if (shots.size() >= voices_.sweepAt) {
    shots.erase(std::remove_if(shots.begin(), shots.end(), [&](int v) { return !backend.IsPlaying(v); }), shots.end());
    // With 12 voices still sounding the next sweep comes at 24; with 5 it stays at 16.
    voices_.sweepAt = std::max<size_t>(Voices::kFirstSweep, 2 * shots.size());
  }
  float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 1.f;
  // Loudness 0.5 with scale 3 is capped at 1. The level is fixed at the start, since PushVolume
  // reaches only the main voice, and an id of 0 is not kept.
  if (int v = backend.Play(oneShotClip, std::min(1.f, Loudness() * scale), false)) shots.push_back(v);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  PushVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  PushVolume();
}

void AudioSource::PushVolume() {
  float now = Loudness();
  if (voices_.main && now != voices_.sentVolume) AudioBackend::Get().SetVolume(voices_.main, now);
  voices_.sentVolume = now;
}

void AudioSource::LateUpdate() { PushVolume(); }

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { StopAll(); }

// Unlike Stop, this also silences the one-shots.
void AudioSource::StopAll() {
  Stop();
  auto& backend = AudioBackend::Get();
  for (int v : voices_.oneShots) backend.Stop(v);
  voices_.oneShots.clear();
  voices_.sweepAt = Voices::kFirstSweep;
}

}  // namespace eng
