#pragma once
// "Now" in UTC. The game asks the clock, never the system directly, so that tests and scenarios
// can fix and move it.
#include <cstdint>
#include <memory>

namespace eng {

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  virtual int64_t NowMilliseconds() const = 0;
  int64_t NowSeconds() const;  // floor of milliseconds / 1000
};

// The real system clock.
class SystemClock : public UtcClock {
 public:
  int64_t NowMilliseconds() const override;
};

// A clock that moves only when told: by Advance (the scenario runner advances it with the frames) or Set.
// It stays between 1970-01-01 and the end of year 9999: a time set or moved past either end stops
// there, so no caller can wrap the clock round or move it before the epoch.
class ManualClock : public UtcClock {
 public:
  static constexpr int64_t kMinMilliseconds = 0;
  static constexpr int64_t kMaxMilliseconds = 253402300799999;  // 9999-12-31 23:59:59.999 UTC

  explicit ManualClock(int64_t startMilliseconds = 0) : ms_(Clamp(startMilliseconds)) {}
  int64_t NowMilliseconds() const override { return ms_; }
  void SetMilliseconds(int64_t ms) { ms_ = Clamp(ms); }
  void SetSeconds(int64_t s);
  void AdvanceMilliseconds(int64_t ms);
  void AdvanceSeconds(double s);
  // The start time for a clock at `seconds` (saturated into the clock's range).
  static int64_t SecondsToMilliseconds(int64_t seconds);

 private:
  static int64_t Clamp(int64_t ms) { return ms < kMinMilliseconds ? kMinMilliseconds : ms > kMaxMilliseconds ? kMaxMilliseconds : ms; }
  int64_t ms_;
  double fraction_ = 0.0;  // sub-millisecond remainder of Advance calls
};

class Clock {
 public:
  static const UtcClock& Get();
  // Installs a clock; nullptr restores the system clock.
  static void Set(std::shared_ptr<UtcClock> clock);
  // The installed clock when it is a ManualClock, else nullptr.
  static ManualClock* Manual();
  static int64_t NowSeconds() { return Get().NowSeconds(); }
  static int64_t NowMilliseconds() { return Get().NowMilliseconds(); }
};

}  // namespace eng
