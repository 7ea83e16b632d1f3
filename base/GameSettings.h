#pragma once
// The player's settings: music and sound volume with mute, language, number notation, and where
// the desktop window was. Each lives in the preference store under a key of its own, written the
// moment it changes; Load reads them all at start and applies them.
#include <optional>

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/Singleton.h"

class GameSettings : public Singleton<GameSettings> {
 public:
  static constexpr const char* MUSIC_VOLUME = "SettingMusicVolume";  // float 0..1, default 1
  static constexpr const char* SOUND_VOLUME = "SettingSoundVolume";  // float 0..1, default 1
  static constexpr const char* MUSIC_MUTE = "SettingMusicMute";      // int 0/1
  static constexpr const char* SOUND_MUTE = "SettingSoundMute";      // int 0/1
  static constexpr const char* LANGUAGE = "SettingLanguage";         // int: 0 English, 1 Chinese
  static constexpr const char* NOTATION = "SettingNotation";         // int: 0 suffixes, 1 scientific, 2 engineering
  static constexpr const char* WINDOW_X = "SettingWindowX";          // ints: the desktop window's place
  static constexpr const char* WINDOW_Y = "SettingWindowY";
  static constexpr const char* WINDOW_W = "SettingWindowW";
  static constexpr const char* WINDOW_H = "SettingWindowH";

  // Reads every setting; the language is the stored one, else `languageOverride`, else the
  // system locale's. An override (the --lang option) wins over the stored choice for this run
  // without being stored.
  void Load(std::optional<Language> languageOverride = std::nullopt);

  float musicVolume() const { return musicVolume_; }
  float soundVolume() const { return soundVolume_; }
  bool musicMute() const { return musicMute_; }
  bool soundMute() const { return soundMute_; }
  Language language() const { return Lang::Current(); }
  AcNumMgr::Notation notation() const { return AcNumMgr::CurrentNotation(); }

  void SetMusicVolume(float v);
  void SetSoundVolume(float v);
  void SetMusicMute(bool m);
  void SetSoundMute(bool m);
  void SetLanguage(Language language);
  void SetNotation(AcNumMgr::Notation notation);
  // Pushes the volumes to the sound player.
  void ApplySound() const;

  struct WindowPlace {
    int x, y, w, h;
  };
  // The stored window place, when one was stored and is sane.
  std::optional<WindowPlace> windowPlace() const;
  void SetWindowPlace(const WindowPlace& place);

 private:
  float musicVolume_ = 1.f;
  float soundVolume_ = 1.f;
  bool musicMute_ = false;
  bool soundMute_ = false;
};
