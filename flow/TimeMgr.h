#pragma once
// Time stamps and the play-minute counter of the current world.
#include <cstdint>
#include <string>

#include "base/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
 public:
  std::string COUNT_MINUTE_KEY = "CountMinute";
  int m_countMinute = 0;
  std::string COUNT_DAY_KEY = "CountDay";
  int m_countDay = 0;
  float countTime = 0.f;
  std::string level;

  int CountMinute() const { return m_countMinute; }
  void SetCountMinute(int v);
  int CountDay() const { return m_countDay; }
  void SetCountDay(int v);

  void Init();
  void Clear() {}
  // Per-frame tick from the start-up component: counts minutes of play once a floor is open.
  void Update();
  // Seconds (bflag true) or milliseconds since 1970-01-01 UTC, rounded to nearest (halves to even).
  static int64_t GetTimeStamp(bool bflag);
  void LogEvent();
  // The local date and time as text.
  static std::string GetTimeDesc();
};
