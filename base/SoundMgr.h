#pragma once
// The sound player: one looping music player and one player for short effects, children of the
// start-up object made at its first frame. An effect of a given name starts at most once every
// playCD seconds (of unscaled time), so ten turrets firing together sound once.
#include <map>
#include <string>

#include "base/Singleton.h"

namespace eng {
class AudioSource;
}

class SoundMgr : public SingletonComponent<SoundMgr> {
 public:
  eng::AudioSource* soundSource = nullptr;
  eng::AudioSource* bgSource = nullptr;
  std::map<std::string, double> playRecord;  // name -> unscaled time it last started
  float playCD = 0.1f;

  // Loads "Sound/" + name and plays it looping on the music player.
  void PlayMusic(const std::string& _name);
  // Plays "Sound/" + name once on the effect player, unless it started less than playCD ago.
  void PlaySound(const std::string& _name);
  // Volume 0 to 1, or silence when close.
  void SetMusicVol(float vol, bool close);
  void SetSoundVo(float vol, bool close);
  // Seconds of the music clip; 0 when none is loaded.
  float GetMusicLength() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void MakePlayers();
  float musicLength_ = 0.f;
  std::string clipPath_;  // PlaySound's clip path, composed in place
  static inline SoundMgr* tapOwner_ = nullptr;  // the instance the tap sound plays through
};
