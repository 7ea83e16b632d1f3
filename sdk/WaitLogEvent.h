#pragma once
// Throttle of the "not loaded" analytics events of one ad kind: at most one pair per 5 s.
#include "sdk/WaitRequest.h"

class WaitLogEvent {
 public:
  static constexpr float DELAY_TIME = 5.0f;

  explicit WaitLogEvent(RequestType type) : m_requestType(type) {}

  RequestType CurType() const { return m_requestType; }
  void Update();
  bool IsReadyLogEvent() const { return waitTime <= 0.f; }
  void AddDelayTime() { waitTime += DELAY_TIME; }
  void RemoveTime() { waitTime = 0.f; }

  float waitTime = 0.f;

 private:
  RequestType m_requestType;
};
