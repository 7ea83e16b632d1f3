#pragma once
// Load pacing of one ad kind: every request waits 1 s more, and each failed load in a row adds
// 0, 1, 2, 4, 8 ... seconds on top; a successful load clears it.
enum class RequestType { Inter = 0, Reward = 1, Banner = 2 };

const char* RequestTypeName(RequestType type);

class WaitRequest {
 public:
  static constexpr float DELAY_TIME = 1.0f;

  explicit WaitRequest(RequestType type) : m_requestType(type) {}

  RequestType CurType() const { return m_requestType; }
  int RequestCount() const { return requestCount_; }

  void Update();  // counts the frame time down while waiting
  bool IsReadyRequest() const { return waitTime <= 0.f; }
  void AddDelayTime() { waitTime += DELAY_TIME; }
  void AddFailTime();
  void RemoveFailTime() {
    waitTime = 0.f;
    requestCount_ = 0;
  }

  float waitTime = 0.f;

 private:
  int requestCount_ = 0;
  RequestType m_requestType;
};
