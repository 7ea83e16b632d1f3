#include "sdk/WaitRequest.h"

#include <cmath>

#include "engine/time/Time.h"

const char* RequestTypeName(RequestType type) {
  switch (type) {
    case RequestType::Inter: return "Inter";
    case RequestType::Reward: return "Reward";
    case RequestType::Banner: return "Banner";
  }
  return "?";
}

void WaitRequest::Update() {
  if (waitTime > 0.f) waitTime -= eng::Time::deltaTime();
}

void WaitRequest::AddFailTime() {
  // Doubling without a limit, as designed; the float saturates long before anything breaks.
  waitTime += requestCount_ == 0 ? 0.f : std::pow(2.f, static_cast<float>(requestCount_ - 1));
  ++requestCount_;
}
