#pragma once
// Tweens: a value moved from where it is to where it should be over a duration.
//
//   TweenHandle h = Tw::Move(node, {0, 5, 0}, 0.5f).SetEase(Ease::InOutQuad).OnComplete([] { ... });
//   h.Kill();        // stops where it is
//   h.Complete();    // jumps to the end and runs the completion
//
// A tween is owned by its scene's TweenMgr and advances in the scene's late phase, after routines.
// Game code holds TweenHandle values: copyable, weak, safe to use after the tween has ended.
// Start values are read on the tween's first advance (after its delay), so a tween made and
// killed in the same frame leaves its target untouched. A tween whose target has been destroyed
// is dropped silently; a tween on an inactive target still runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

class TweenMgr;

class Tween {
 public:
  // A completion or update callback: captures of a few values are held without an allocation.
  using Callback = InlineFunction<void()>;

  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // ---- settings (the handle forwards here)
  void SetTarget(const Object* target);
  void SetDuration(float seconds);
  void SetEase(Ease ease) { ease_ = ease; }
  void SetOnComplete(Callback fn) { onComplete_ = std::move(fn); }
  void SetOnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
  void SetSpeedBased(bool on);
  void SetUnscaled(bool on) { unscaled_ = on; }
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type);
  void SetRelative(bool on);
  // Path tweens only: the node turns toward the point this fraction of the path ahead.
  virtual bool SetLookAhead(float /*fraction*/) { return false; }

  // ---- control
  void Kill(bool complete);
  void Complete();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  // ---- state
  bool IsActive() const { return state_ == State::Alive && TargetAlive(); }
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsStarted() const { return started_; }
  bool IsComplete() const { return state_ == State::Completed; }
  bool unscaled() const { return unscaled_; }
  // Seconds of one loop (for a speed-based tween: known once it has started).
  float Duration() const { return duration_; }
  // Seconds into the current loop.
  float Elapsed() const { return static_cast<float>(position_); }
  int CompletedLoops() const { return loopIndex_; }
  const Object* target() const { return target_; }
  bool TargetAlive() const { return !hasTarget_ || (life_ && life_->alive); }

  // Engine side: one frame of time (the manager passes scaled or unscaled time).
  void Advance(float dt);

 protected:
  // Reads the start value and works out the end value.
  virtual void Begin() = 0;
  // Distance the value covers (units, degrees ...), for speed-based tweens.
  virtual float Distance() const = 0;
  // Sets the value at eased progress p: 0 is the start value, 1 the end value (exactly), others
  // may overshoot.
  virtual void Apply(float p) = 0;

  bool relative() const { return relative_; }

 private:
  enum class State { Alive, Completed, Killed };
  void Start();
  void Finish();
  void ApplyLoopFraction(float fraction);
  bool Backwards(int loop) const { return loopType_ == LoopType::Yoyo && (loop % 2) == 1; }

  const Object* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
  bool hasTarget_ = false;

  float duration_ = 0.f;  // seconds per loop, or units per second while speedBased_ and not started
  float delay_ = 0.f;
  double delayElapsed_ = 0.0;
  double position_ = 0.0;
  int loops_ = 1;  // -1: forever
  int loopIndex_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  bool speedBased_ = false;
  bool unscaled_ = false;
  bool relative_ = false;
  bool paused_ = false;
  bool started_ = false;
  State state_ = State::Alive;
  Callback onComplete_;
  Callback onUpdate_;
};

// What the tween factories return. An empty or finished handle ignores every call.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  // Stops the tween where it is; with complete, jumps to the end first and runs the completion.
  void Kill(bool complete = false) const;
  // Jumps to the end, runs the completion, and ends the tween.
  void Complete() const;
  void Pause() const;
  void Play() const;

  bool IsActive() const;
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }
  float Duration() const;
  float Elapsed() const;
  int CompletedLoops() const;

  TweenHandle SetEase(Ease ease) const;
  TweenHandle OnComplete(Tween::Callback fn) const;
  TweenHandle OnUpdate(Tween::Callback fn) const;
  // The duration argument becomes a speed: units (or degrees) per second.
  TweenHandle SetSpeedBased(bool on = true) const;
  // Runs on unscaled time: moves even while the time scale is 0.
  TweenHandle SetUpdate(bool unscaledTime) const;
  TweenHandle SetDelay(float seconds) const;
  // loops -1 repeats forever; Yoyo plays every second loop backwards.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value.
  TweenHandle SetRelative(bool on = true) const;
  TweenHandle SetLookAhead(float fraction) const;

  std::shared_ptr<Tween> lock() const { return tween_.lock(); }
  bool operator==(const TweenHandle& o) const { return lock() == o.lock(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace eng
