/*
 * Counts minutes of play from frame time and writes each new count to LocalSave at once through
 * the setters. Start restores the counts, or begins them at zero and records the first date, then
 * settles the day key; Update adds time only while that key is not positive. The plain and the
 * ad-free count have separate timers, and the ad-free one stands still while an ad plays.
 */
#include "sdk/QelSDKTime.h"

#include "base/LocalSave.h"
#include "engine/text/DateText.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "sdk/AdManager.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundle.h"

namespace {

constexpr const char* kTag = "QelSDKTime";
constexpr int64_t kDay = 86400;

}  // namespace

int64_t QelSDKTime::TodayUtc() { return eng::UtcDayStart(eng::Clock::NowSeconds()); }

void QelSDKTime::SetCountMinutes(int value) {
  m_countMinutes = value;
  LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void QelSDKTime::SetCountRealMinutes(int value) {
  m_countRealMinutes = value;
  LocalSave::SetInt(COUNT_REAL_MINUTE_KEY, value);
}

void QelSDKTime::SetCountDayKey(int value) {
  m_countDayKey = value;
  LocalSave::SetInt(COUNT_DAY_KEY, value);
}

void QelSDKTime::SetFirstTime(int64_t utcSeconds) {
  m_firstTime = utcSeconds;
  LocalSave::SetString(FIRST_QelSDK_TIME_KEY, eng::DateTimeToText(utcSeconds));
}

int QelSDKTime::CheckDay() const {
  // Whole days, truncated toward zero.
  return static_cast<int>((TodayUtc() - m_firstTime) / kDay);
}

void QelSDKTime::Start() {
  // Our number and date texts are culture-free already: they are always written the "en-US" way.
  m_countDayKey = LocalSave::GetInt(COUNT_DAY_KEY, 0);
  m_countMinutes = LocalSave::GetInt(COUNT_MINUTE_KEY, -1);
  m_countRealMinutes = LocalSave::GetInt(COUNT_REAL_MINUTE_KEY, -1);
  // The default -1 marks a count never stored, so a first start takes the else branch, which
  // stores today's date and sends the event with 0.
  if (m_countMinutes >= 0) {
    std::string text = LocalSave::GetString(FIRST_QelSDK_TIME_KEY, eng::DateTimeToText(TodayUtc()));
    int64_t first = TodayUtc();
    if (!eng::TryParseDateTime(text, first))
      QelLog::LogW(kTag, "Unreadable first start date \"" + text + "\"; counting from today");
    m_firstTime = first;
  } else {
    SetFirstTime(TodayUtc());
    SetCountMinutes(0);
    SDKBundle::TrackCustomEvent(MINUTES_EVENT, EventValues{CountMinutes()});
  }
  if (m_countRealMinutes < 0) {
    SetCountRealMinutes(0);
    SDKBundle::TrackCustomEvent(REAL_MINUTES_EVENT, EventValues{CountRealMinutes()});
  }
  // A positive key is kept. With a first start on 23 December, a start on the 25th stores 2, and
  // Update returns early from then on.
  if (m_countDayKey <= 0) SetCountDayKey(CheckDay());
}

void QelSDKTime::Update() {
  if (m_countDayKey > 0) return;
  float dt = eng::Time::deltaTime();
  // The last step goes from 99 to 100.
  if (m_countMinutes <= 99) {
    countTime += dt;
    if (countTime >= MINUTES) {
      countTime = 0.f;
      SetCountMinutes(CountMinutes() + 1);
      SDKBundle::TrackCustomEvent(MINUTES_EVENT, EventValues{CountMinutes()});
      // Rechecked with each counted minute, so a session that runs past UTC midnight stops after
      // the next one.
      SetCountDayKey(CheckDay());
    }
  }
  bool playingAd = AdManager::HasInstance() && AdManager::Instance()->IsPlayingAD();
  if (!playingAd && m_countRealMinutes <= 99) {
    realTime += dt;
    if (realTime >= MINUTES) {
      realTime = 0.f;
      SetCountRealMinutes(CountRealMinutes() + 1);
      SDKBundle::TrackCustomEvent(REAL_MINUTES_EVENT, EventValues{CountRealMinutes()});
    }
  }
}
