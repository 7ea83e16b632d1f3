#pragma once
// Counts the player's minutes on the install day (UTC): every played minute, and every minute
// with no ad on screen, up to 100 each, reported as design events "minutes:N" and
// "minutes_noAD:N". After the install day nothing more is counted or sent.
#include <cstdint>

#include "engine/core/Component.h"

class QelSDKTime : public eng::ComponentT<QelSDKTime> {
 public:
  static constexpr int MINUTES = 60;
  static constexpr const char* MINUTES_EVENT = "minutes";
  static constexpr const char* REAL_MINUTES_EVENT = "minutes_noAD";
  static constexpr const char* COUNT_MINUTE_KEY = "QelSDK_COUNT_MINUTE_KEY";
  static constexpr const char* COUNT_REAL_MINUTE_KEY = "QelSDK_COUNT_REAL_MINUTE_KEY";
  static constexpr const char* FIRST_QelSDK_TIME_KEY = "QelSDK_FIRST_TIME_KEY";
  static constexpr const char* COUNT_DAY_KEY = "QelSDK_COUNT_DAY_KEY";

  int CountMinutes() const { return m_countMinutes; }
  void SetCountMinutes(int value);
  int CountRealMinutes() const { return m_countRealMinutes; }
  void SetCountRealMinutes(int value);
  int CountDayKey() const { return m_countDayKey; }
  void SetCountDayKey(int value);
  // UTC seconds since 1970 of the first start's date; stored as its "en-US" default text,
  // "12/23/2026 12:00:00 AM".
  int64_t FirstTime() const { return m_firstTime; }
  void SetFirstTime(int64_t utcSeconds);
  // Whole days from FirstTime to today's UTC date.
  int CheckDay() const;

  // Midnight of today's UTC date, from the game's clock.
  static int64_t TodayUtc();
  // Reads the counters from the store again, as at start (after an imported save replaced it).
  void Reload() { Start(); }

  float countTime = 0.f;
  float realTime = 0.f;

 protected:
  void Start() override;
  void Update() override;

 private:
  int m_countMinutes = -1;
  int m_countRealMinutes = -1;
  int64_t m_firstTime = 0;
  int m_countDayKey = 0;
};
