#pragma once
// A sound player on a node. Sound itself goes through AudioBackend. Like the engine's audio
// players it plays on activation when playOnAwake is set and falls silent when its node is
// deactivated or destroyed. volume and mute may be changed at any time: a playing clip follows
// them from the next frame (at once through SetVolume / SetMute).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AudioSource : public ComponentT<AudioSource> {
 public:
  std::string clip;
  float volume = 1.f;  // 0 to 1
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;

  void LoadFields(const Fields& fields) override;

  // Plays clip from the start (restarting it when it is playing).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays another clip on top, at volume times volumeScale; Stop leaves it alone.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);

  void SetVolume(float v);
  void SetMute(bool m);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float Loudness() const;
  void PushVolume();
  void StopAll();

  // Voices belong to the player that started them: a copy starts silent.
  struct Voices {
    int main = 0;
    float sentVolume = -1.f;
    std::vector<int> oneShots;
    static constexpr size_t kFirstSweep = 16;
    size_t sweepAt = kFirstSweep;
    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) { return *this; }
  };
  Voices voices_;
};

}  // namespace eng
