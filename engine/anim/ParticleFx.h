#pragma once
// A stand-in for a particle effect: it keeps time while it plays so that the renderer can draw
// something that grows with it (an expanding ring, a burst), and it ends on its own unless it
// loops. Play and Stop reach the effects on child nodes too, as the engine's effects do.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class ParticleFx : public ComponentT<ParticleFx> {
 public:
  enum class StopAction { None, Disable, Destroy };

  float duration = 1.f;  // seconds of one cycle
  bool loop = false;
  bool playOnAwake = true;  // plays whenever the node becomes active
  bool useUnscaledTime = false;
  float startDelay = 0.f;
  StopAction stopAction = StopAction::None;  // what happens to the node when it ends by itself
  // For the renderer.
  std::string shape = "ring";
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  float startSize = 0.f;
  float endSize = 1.f;

  void LoadFields(const Fields& fields) override;

  // Starts from the beginning unless it is playing already.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  // Seconds into the current cycle (0 during the start delay).
  float time() const { return time_; }
  // Seconds played since Play, all cycles together (0 during the start delay).
  float elapsed() const { return elapsed_; }
  // Fraction of the current cycle, 0 to 1.
  float Progress() const { return duration > 0.f ? time_ / duration : (playing_ ? 0.f : 1.f); }
  // Size for the renderer at the current time.
  float CurrentSize() const { return startSize + (endSize - startSize) * Progress(); }
  int cycles() const { return cycles_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void Finish();

  bool playing_ = false;
  float delayLeft_ = 0.f;
  float time_ = 0.f;
  float elapsed_ = 0.f;
  int cycles_ = 0;
};

}  // namespace eng
