/*
 * Keeps one static clock: BeginFrame advances it once per call, EnterFixedStep then swaps
 * deltaTime for the fixed step, and LeaveFixedStep puts back the scaled delta that BeginFrame
 * saved.
 */
#include "engine/time/Time.h"

namespace eng {

Time::State Time::s_{};

void Time::BeginFrame(float unscaledDt) {
  if (unscaledDt < 0.f) unscaledDt = 0.f;
  s_.unscaledDeltaTime = unscaledDt;
  s_.deltaTime = unscaledDt * s_.timeScale;
  s_.frameDelta = s_.deltaTime;
  s_.time += s_.deltaTime;
  s_.unscaledTime += unscaledDt;
  ++s_.frameCount;
}

void Time::EnterFixedStep() {
  s_.inFixedStep = true;
  s_.deltaTime = kFixedStep;
}

void Time::LeaveFixedStep() {
  s_.inFixedStep = false;
  s_.deltaTime = s_.frameDelta;
}

void Time::Reset() { s_ = State{}; }

}  // namespace eng
