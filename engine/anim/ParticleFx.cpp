/*
 * Keeps the clock of a particle effect: a start delay, then a duration that loops or ends in a
 * stop action. PlaySelf resets the counters, Update advances them while playing_ is set, and
 * Finish runs once when a pass ends without looping.
 */
#include "engine/anim/ParticleFx.h"

#include <cctype>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Turns NaN, infinite and negative times into 0.
float NonNegative(float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; }
}  // namespace

void ParticleFx::LoadFields(const Fields& f) {
  duration = NonNegative(f.GetFloat("duration", duration));
  loop = f.GetBool("loop", loop);
  playOnAwake = f.GetBool("playOnAwake", playOnAwake);
  useUnscaledTime = f.GetBool("useUnscaledTime", useUnscaledTime);
  startDelay = NonNegative(f.GetFloat("startDelay", startDelay));
  shape = f.GetString("shape", shape);
  color = f.GetVec("color", color);
  startSize = f.GetFloat("startSize", startSize);
  endSize = f.GetFloat("endSize", endSize);
  if (f.Has("stopAction")) {
    std::string a = f.GetString("stopAction", "None");
    // tolower is undefined for negative char values, hence the cast.
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a == "none")
      stopAction = StopAction::None;
    else if (a == "disable")
      stopAction = StopAction::Disable;
    else if (a == "destroy")
      stopAction = StopAction::Destroy;
    else
      Log::Warning("ParticleFx '" + name() + "': unknown stopAction '" + a + "'");
  }
}

void ParticleFx::PlaySelf() {
  // Playing again does not restart a running effect; it must be stopped first.
  if (playing_) return;
  playing_ = true;
  delayLeft_ = startDelay;
  time_ = 0.f;
  elapsed_ = 0.f;
  cycles_ = 0;
}

void ParticleFx::Play(bool withChildren) {
  if (!withChildren || !node()) {
    PlaySelf();
    return;
  }
  node()->ForEachComponentInChildren<ParticleFx>(true, [](ParticleFx* fx) { fx->PlaySelf(); });
}

void ParticleFx::Stop(bool withChildren) {
  if (!withChildren || !node()) {
    playing_ = false;
    return;
  }
  node()->ForEachComponentInChildren<ParticleFx>(true, [](ParticleFx* fx) { fx->playing_ = false; });
}

void ParticleFx::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleFx::OnDisable() { playing_ = false; }

void ParticleFx::Update() {
  if (!playing_) return;
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (delayLeft_ > 0.f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.f) return;
    // The overshoot counts towards the effect: 0.25 of delay left and a 0.75 step give it 0.5.
    dt = -delayLeft_;
    delayLeft_ = 0.f;
  }
  time_ += dt;
  elapsed_ += dt;
  if (time_ < duration) return;
  // A zero duration cannot be divided by, so such an effect finishes at once even when looping.
  if (loop && duration > 0.f) {
    // With duration 2 and time 5, two cycles are added and time becomes 1, while elapsed_ keeps
    // the full total.
    float whole = std::floor(time_ / duration);
    cycles_ += static_cast<int>(whole);
    time_ -= whole * duration;
    return;
  }
  elapsed_ = duration;
  time_ = duration;
  cycles_ = 1;
  Finish();
}

void ParticleFx::Finish() {
  // Cleared before the action, which may disable or destroy the node; nothing here is touched
  // afterwards.
  playing_ = false;
  switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: node()->SetActive(false); break;
    case StopAction::Destroy: Node::Destroy(node()); break;
  }
}

}  // namespace eng
