/*
 * Runs the life of a single tween and the weak handles that control it. Advance checks the target,
 * uses up the delay, starts the tween, then turns the position within the loop into eased progress
 * for the subclass's Apply. Start is put off until time first reaches the tween or Complete is
 * called, and settings that shape the start are refused after it. Completed and Killed are final:
 * Advance, Complete and Kill do nothing once either is set.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/log/Log.h"

namespace eng {

namespace {
// Frame times are sums of floats: 60 steps of 1/60 s must end a one-second tween on frame 60.
constexpr double kTimeEpsilon = 1e-5;

// Negative, NaN and infinite times all become 0, which later code treats as no delay or an
// immediate finish.
float Sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }
}  // namespace

void Tween::SetTarget(const Object* target) {
  target_ = target;
  // Kept apart from the life token so that a tween made without a target counts as alive, while
  // one whose target is gone does not.
  hasTarget_ = target != nullptr;
  life_ = target ? target->Life() : nullptr;
}

void Tween::SetDuration(float seconds) { duration_ = Sanitize(seconds); }

void Tween::SetSpeedBased(bool on) {
  if (started_) {
    Log::Warning("Tween.SetSpeedBased: the tween has already started");
    return;
  }
  speedBased_ = on;
}

void Tween::SetDelay(float seconds) {
  if (started_) {
    Log::Warning("Tween.SetDelay: the tween has already started");
    return;
  }
  delay_ = Sanitize(seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
  if (started_) {
    Log::Warning("Tween.SetLoops: the tween has already started");
    return;
  }
  // Any negative count means forever, and 0 is raised to 1 because a tween plays at least once.
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
}

void Tween::SetRelative(bool on) {
  if (started_) {
    Log::Warning("Tween.SetRelative: the tween has already started");
    return;
  }
  relative_ = on;
}

void Tween::Start() {
  // Set before Begin, which may run a caller's getter: if that completes this tween, Complete must
  // not start it a second time.
  started_ = true;
  Begin();
  if (speedBased_) {
    // Until now duration_ held a speed. A distance of 10 at speed 5 becomes 2 seconds; speed 0
    // gives duration 0, so the tween finishes at once.
    float speed = duration_;
    float dist = std::fabs(Distance());
    duration_ = speed > 0.f ? dist / speed : 0.f;
    if (!std::isfinite(duration_)) duration_ = 0.f;
  }
}

void Tween::Advance(float dt) {
  // A paused tween does not use up its delay either.
  if (state_ != State::Alive || paused_) return;
  if (!TargetAlive()) {
    state_ = State::Killed;
    return;
  }
  double step = dt > 0.f ? dt : 0.0;
  // With a delay of 0.5 and 0.49 elapsed, a frame of 0.02 ends the delay and leaves a step of 0.01
  // for the tween.
  if (delayElapsed_ + kTimeEpsilon < delay_) {
    delayElapsed_ += step;
    if (delayElapsed_ + kTimeEpsilon < delay_) return;
    // The part of the frame after the delay already counts toward the tween.
    step = delayElapsed_ - delay_;
    // The epsilon can end the delay slightly early, which would make the remainder negative.
    if (step < 0.0) step = 0.0;
    delayElapsed_ = delay_;
  }
  if (!started_) Start();
  // Start may have run a getter that killed or completed this tween.
  if (state_ != State::Alive) return;
  position_ += step;
  // Must come before the divisions by duration_ below. Loops of no length finish together, even
  // endless ones.
  if (duration_ <= 0.f) {
    Finish();
    return;
  }
  if (position_ + kTimeEpsilon >= duration_) {
    // A long frame can span several loops: at position 1.2 with a duration of 0.5, two loops are
    // done and 0.2 remains.
    double loopsDone = std::floor((position_ + kTimeEpsilon) / duration_);
    if (loops_ >= 0 && loopIndex_ + loopsDone >= loops_) {
      Finish();
      return;
    }
    loopIndex_ += static_cast<int>(loopsDone);
    position_ -= loopsDone * duration_;
    if (position_ < 0.0) position_ = 0.0;
  }
  ApplyLoopFraction(static_cast<float>(position_ / duration_));
  if (onUpdate_ && state_ == State::Alive) onUpdate_();
}

void Tween::ApplyLoopFraction(float fraction) {
  // Time is mirrored before easing, so a backward loop retraces the forward curve: a quarter of
  // the way back, OutQuad is evaluated at 0.75 and gives 0.9375.
  float t = Backwards(loopIndex_) ? 1.f - fraction : fraction;
  Apply(EaseValue(ease_, t));
}

void Tween::Finish() {
  // An endless tween ends with the loop it is in. With two Yoyo loops the last one runs backwards,
  // so the tween finishes on its start value.
  int lastLoop = loops_ < 0 ? loopIndex_ : loops_ - 1;
  loopIndex_ = lastLoop;
  position_ = duration_;
  Apply(Backwards(lastLoop) ? 0.f : 1.f);
  // Set before the callbacks, so that Kill or Complete called from one of them returns at once.
  state_ = State::Completed;
  if (onUpdate_) onUpdate_();
  // Moved out first so that it runs once, even if it completes or kills this tween again.
  auto done = std::move(onComplete_);
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
  if (done) done();
}

void Tween::Complete() {
  if (state_ != State::Alive) return;
  if (!TargetAlive()) {
    state_ = State::Killed;
    return;
  }
  // The end value exists only after Begin has run, so a tween still waiting skips its delay and
  // starts here.
  if (!started_) {
    delayElapsed_ = delay_;
    Start();
  }
  Finish();
}

void Tween::Kill(bool complete) {
  if (state_ != State::Alive) return;
  if (complete) {
    Complete();
    return;
  }
  state_ = State::Killed;
  // The completion does not run; dropping both callbacks also lets go of what they captured.
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
}

// ---------------------------------------------------------------- handle

void TweenHandle::Kill(bool complete) const {
  // The locked pointer keeps the tween in existence for the whole call, even if a callback makes
  // its owner drop it.
  if (auto t = lock()) t->Kill(complete);
}
void TweenHandle::Complete() const {
  if (auto t = lock()) t->Complete();
}
void TweenHandle::Pause() const {
  if (auto t = lock()) t->Pause();
}
void TweenHandle::Play() const {
  if (auto t = lock()) t->Play();
}

bool TweenHandle::IsActive() const {
  auto t = lock();
  return t && t->IsActive();
}
bool TweenHandle::IsPlaying() const {
  auto t = lock();
  return t && t->IsPlaying();
}
float TweenHandle::Duration() const {
  auto t = lock();
  return t ? t->Duration() : 0.f;
}
float TweenHandle::Elapsed() const {
  auto t = lock();
  return t ? t->Elapsed() : 0.f;
}
int TweenHandle::CompletedLoops() const {
  auto t = lock();
  return t ? t->CompletedLoops() : 0;
}

// Each setter returns a copy of the handle that refers to the same tween, so calls can be chained.
TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto t = lock()) t->SetEase(ease);
  return *this;
}
TweenHandle TweenHandle::OnComplete(Tween::Callback fn) const {
  if (auto t = lock()) t->SetOnComplete(std::move(fn));
  return *this;
}
TweenHandle TweenHandle::OnUpdate(Tween::Callback fn) const {
  if (auto t = lock()) t->SetOnUpdate(std::move(fn));
  return *this;
}
TweenHandle TweenHandle::SetSpeedBased(bool on) const {
  if (auto t = lock()) t->SetSpeedBased(on);
  return *this;
}
TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
  if (auto t = lock()) t->SetUnscaled(unscaledTime);
  return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (auto t = lock()) t->SetDelay(seconds);
  return *this;
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (auto t = lock()) t->SetLoops(loops, type);
  return *this;
}
TweenHandle TweenHandle::SetRelative(bool on) const {
  if (auto t = lock()) t->SetRelative(on);
  return *this;
}
TweenHandle TweenHandle::SetLookAhead(float fraction) const {
  // The warning depends on a live tween: an empty or expired handle stays silent.
  if (auto t = lock())
    if (!t->SetLookAhead(fraction)) Log::Warning("Tween.SetLookAhead: only path tweens can look ahead");
  return *this;
}

}  // namespace eng
