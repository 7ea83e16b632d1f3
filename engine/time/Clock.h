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
class ManualClock : public UtcClock {
 public:
  explicit ManualClock(int64_t startMilliseconds = 0) : ms_(startMilliseconds) {}
  int64_t NowMilliseconds() const override { return ms_; }
  void SetMilliseconds(int64_t ms) { ms_ = ms; }
  void SetSeconds(int64_t s) { ms_ = s * 1000; }
  void AdvanceMilliseconds(int64_t ms) { ms_ += ms; }
  void AdvanceSeconds(double s);

 private:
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
