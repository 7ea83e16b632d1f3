#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {

int64_t UtcClock::NowSeconds() const {
  int64_t ms = NowMilliseconds();
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ManualClock::AdvanceSeconds(double s) {
  double ms = s * 1000.0 + fraction_;
  double whole = std::floor(ms);
  fraction_ = ms - whole;
  ms_ += static_cast<int64_t>(whole);
}

namespace {
std::shared_ptr<UtcClock>& Slot() {
  static std::shared_ptr<UtcClock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

const UtcClock& Clock::Get() { return *Slot(); }

void Clock::Set(std::shared_ptr<UtcClock> clock) {
  Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

ManualClock* Clock::Manual() { return dynamic_cast<ManualClock*>(Slot().get()); }

}  // namespace eng
