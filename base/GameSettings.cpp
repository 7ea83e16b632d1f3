/*
 * Keeps the player's settings in step with the preference store and the parts that use them. Load
 * reads the stored values, repairs those out of range and applies them; each setter stores its
 * value and then passes it on. Volumes and mutes are held here and reach SoundMgr through
 * ApplySound, while language and notation are held by Lang and AcNumMgr.
 */
#include "base/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "base/SoundMgr.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"

namespace {
// clamp would let NaN through, so any value that is not finite becomes full volume.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
}  // namespace

void GameSettings::Load(std::optional<Language> languageOverride) {
  musicVolume_ = Volume(eng::Prefs::GetFloat(MUSIC_VOLUME, 1.f));
  soundVolume_ = Volume(eng::Prefs::GetFloat(SOUND_VOLUME, 1.f));
  musicMute_ = eng::Prefs::GetInt(MUSIC_MUTE, 0) != 0;
  soundMute_ = eng::Prefs::GetInt(SOUND_MUTE, 0) != 0;
  // -1 stands for no stored choice; like any other unknown number it leaves the locale's language
  // in place.
  int stored = eng::Prefs::GetInt(LANGUAGE, -1);
  Language language = Lang::FromLocale();
  if (languageOverride) language = *languageOverride;
  else if (stored == 0 || stored == 1) language = static_cast<Language>(stored);
  // Lang::Set rather than SetLanguage, so an override or a locale guess is not written to the
  // store.
  Lang::Set(language);
  int notation = eng::Prefs::GetInt(NOTATION, 0);
  AcNumMgr::SetNotation(notation >= 0 && notation <= 2 ? static_cast<AcNumMgr::Notation>(notation)
                                                       : AcNumMgr::Notation::Suffix);
  ApplySound();
}

void GameSettings::ApplySound() const {
  // Before the scene exists there is nothing to play through; SoundMgr asks again at its start.
  if (!eng::Scene::Current()) return;
  SoundMgr* sound = SoundMgr::Instance();
  sound->SetMusicVol(musicVolume_, musicMute_);
  sound->SetSoundVo(soundVolume_, soundMute_);
}

void GameSettings::SetMusicVolume(float v) {
  musicVolume_ = Volume(v);
  // The clamped value is stored, so 1.7 is saved as 1.
  eng::Prefs::SetFloat(MUSIC_VOLUME, musicVolume_);
  ApplySound();
}

void GameSettings::SetSoundVolume(float v) {
  soundVolume_ = Volume(v);
  eng::Prefs::SetFloat(SOUND_VOLUME, soundVolume_);
  ApplySound();
}

void GameSettings::SetMusicMute(bool m) {
  // The volume is left as it is, so unmuting brings back the earlier level.
  musicMute_ = m;
  eng::Prefs::SetInt(MUSIC_MUTE, m ? 1 : 0);
  ApplySound();
}

void GameSettings::SetSoundMute(bool m) {
  soundMute_ = m;
  eng::Prefs::SetInt(SOUND_MUTE, m ? 1 : 0);
  ApplySound();
}

void GameSettings::SetLanguage(Language language) {
  eng::Prefs::SetInt(LANGUAGE, static_cast<int>(language));
  Lang::Set(language);
}

void GameSettings::SetNotation(AcNumMgr::Notation notation) {
  eng::Prefs::SetInt(NOTATION, static_cast<int>(notation));
  AcNumMgr::SetNotation(notation);
}

std::optional<GameSettings::WindowPlace> GameSettings::windowPlace() const {
  // The size decides whether a place was stored; a missing x or y just reads as 0.
  if (!eng::Prefs::HasKey(WINDOW_W) || !eng::Prefs::HasKey(WINDOW_H)) return std::nullopt;
  WindowPlace p{eng::Prefs::GetInt(WINDOW_X, 0), eng::Prefs::GetInt(WINDOW_Y, 0), eng::Prefs::GetInt(WINDOW_W, 0),
                eng::Prefs::GetInt(WINDOW_H, 0)};
  // A place from another screen layout may be off every screen: the window system moves it back.
  if (p.w < 64 || p.h < 64 || p.w > 16384 || p.h > 16384) return std::nullopt;
  return p;
}

void GameSettings::SetWindowPlace(const WindowPlace& p) {
  // Only what changed is written: a window dragged about reports many places.
  auto put = [](const char* key, int v) {
    // The fallback v + 1 differs from v, so a read that falls back counts as a change and is
    // written.
    if (!eng::Prefs::HasKey(key) || eng::Prefs::GetInt(key, v + 1) != v) eng::Prefs::SetInt(key, v);
  };
  put(WINDOW_X, p.x);
  put(WINDOW_Y, p.y);
  put(WINDOW_W, p.w);
  put(WINDOW_H, p.h);
}
