/*
 * Supplies UTC time through one replaceable, program-wide clock: the system's by default, or one
 * moved by hand. Readers go through the installed clock, held in a shared slot. Set may destroy
 * the clock it replaces, so a reference from Get must not be kept across it.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {

int64_t UtcClock::NowSeconds() const {
  int64_t ms = NowMilliseconds();
  // Integer division truncates toward zero, so negatives are rounded outward to get the floor: -1
  // gives -(1000 / 1000) = -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ManualClock::SecondsToMilliseconds(int64_t seconds) {
  if (seconds <= kMinMilliseconds / 1000) return kMinMilliseconds;
  if (seconds >= kMaxMilliseconds / 1000) return kMaxMilliseconds;
  return seconds * 1000;
}

void ManualClock::SetSeconds(int64_t s) { ms_ = SecondsToMilliseconds(s); }

void ManualClock::AdvanceMilliseconds(int64_t ms) {
  // Both values are in range after the clamp, so the sum cannot overflow.
  ms = ms < -kMaxMilliseconds ? -kMaxMilliseconds : ms > kMaxMilliseconds ? kMaxMilliseconds : ms;
  ms_ = Clamp(ms_ + ms);
}

void ManualClock::AdvanceSeconds(double s) {
  if (std::isnan(s)) return;
  if (std::isinf(s)) {
    ms_ = s > 0 ? kMaxMilliseconds : kMinMilliseconds;
    fraction_ = 0.0;
    return;
  }
  double ms = s * 1000.0 + fraction_;
  double whole = std::floor(ms);
  // The carried fraction stays in [0, 1): three steps of 0.0004 s move 0, 0 and 1 ms.
  fraction_ = ms - whole;
  constexpr double kSpan = static_cast<double>(kMaxMilliseconds);
  // Saturated before the cast, because converting an out-of-range double is undefined.
  AdvanceMilliseconds(whole <= -kSpan ? -kMaxMilliseconds : whole >= kSpan ? kMaxMilliseconds : static_cast<int64_t>(whole));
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
