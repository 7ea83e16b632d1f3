#pragma once
// A sound player on a node. Sound itself goes through AudioBackend. Like the engine's audio
// players it plays on activation when playOnAwake is set and falls silent when its node is
// deactivated or destroyed.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AudioSource : public ComponentT<AudioSource> {
 public:
  std::string clip;
  bool loop = false;
  bool playOnAwake = true;

  void LoadFields(const Fields& fields) override;

  // Plays clip from the start (restarting it when it is playing).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays another clip on top, at volume times volumeScale; Stop leaves it alone.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void SetMute(bool mute);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Loudness() const { return mute_ ? 0.f : volume_; }
  void StopAll();

  // Voices belong to the player that started them: a copy starts silent.
  struct Voices {
    int main = 0;
    std::vector<int> oneShots;
    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) { return *this; }
  };

  float volume_ = 1.f;
  bool mute_ = false;
  Voices voices_;
};

}  // namespace eng
