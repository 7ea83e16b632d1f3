#include "sdk/QelSDKTime.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "sdk/AdManager.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundle.h"

REGISTER_COMPONENT(QelSDKTime);

namespace {

constexpr const char* kTag = "QelSDKTime";
constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads an unsigned decimal number of 1 to maxDigits digits.
bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& out) {
  size_t start = i;
  out = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && static_cast<int>(i - start) < maxDigits)
    out = out * 10 + (s[i++] - '0');
  return i > start;
}

bool Expect(std::string_view s, size_t& i, char c) {
  if (i < s.size() && s[i] == c) {
    ++i;
    return true;
  }
  return false;
}

void SkipSpaces(std::string_view s, size_t& i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

}  // namespace

std::string QelSDKTime::FormatDateTime(int64_t utcSeconds) {
  int64_t days = FloorDiv(utcSeconds, kDay);
  int64_t secs = utcSeconds - days * kDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  int hour = static_cast<int>(secs / 3600);
  int minute = static_cast<int>(secs / 60 % 60);
  int second = static_cast<int>(secs % 60);
  int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%u/%u/%lld %d:%02d:%02d %s", m, d, static_cast<long long>(y), h12, minute, second,
                hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<int64_t> QelSDKTime::ParseDateTime(std::string_view s) {
  size_t i = 0;
  SkipSpaces(s, i);
  int month, day, year;
  if (!ReadNumber(s, i, 2, month) || !Expect(s, i, '/') || !ReadNumber(s, i, 2, day) || !Expect(s, i, '/') ||
      !ReadNumber(s, i, 4, year))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || year < 1) return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  SkipSpaces(s, i);
  if (i < s.size()) {
    if (!ReadNumber(s, i, 2, hour) || !Expect(s, i, ':') || !ReadNumber(s, i, 2, minute)) return std::nullopt;
    if (Expect(s, i, ':') && !ReadNumber(s, i, 2, second)) return std::nullopt;
    SkipSpaces(s, i);
    if (i < s.size()) {
      std::string tt;
      while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
        tt += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
      if (tt != "AM" && tt != "PM") return std::nullopt;
      if (hour < 1 || hour > 12) return std::nullopt;
      hour = hour % 12 + (tt == "PM" ? 12 : 0);
    }
    SkipSpaces(s, i);
    if (i != s.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kDay + hour * 3600 +
         minute * 60 + second;
}

int64_t QelSDKTime::TodayUtc() { return FloorDiv(eng::Clock::NowSeconds(), kDay) * kDay; }

void QelSDKTime::SetCountMinutes(int value) {
  m_countMinutes = value;
  eng::Prefs::SetInt(COUNT_MINUTE_KEY, value);
}

void QelSDKTime::SetCountRealMinutes(int value) {
  m_countRealMinutes = value;
  eng::Prefs::SetInt(COUNT_REAL_MINUTE_KEY, value);
}

void QelSDKTime::SetCountDayKey(int value) {
  m_countDayKey = value;
  eng::Prefs::SetInt(COUNT_DAY_KEY, value);
}

void QelSDKTime::SetFirstTime(int64_t utcSeconds) {
  m_firstTime = utcSeconds;
  eng::Prefs::SetString(FIRST_QelSDK_TIME_KEY, FormatDateTime(utcSeconds));
}

int QelSDKTime::CheckDay() const {
  // Whole days, truncated toward zero.
  return static_cast<int>((TodayUtc() - m_firstTime) / kDay);
}

void QelSDKTime::Start() {
  // Our number and date texts are culture-free already: they are always written the "en-US" way.
  m_countDayKey = eng::Prefs::GetInt(COUNT_DAY_KEY, 0);
  m_countMinutes = eng::Prefs::GetInt(COUNT_MINUTE_KEY, -1);
  m_countRealMinutes = eng::Prefs::GetInt(COUNT_REAL_MINUTE_KEY, -1);
  if (m_countMinutes >= 0) {
    std::string today = FormatDateTime(TodayUtc());
    std::string text = eng::Prefs::GetString(FIRST_QelSDK_TIME_KEY, today);
    auto parsed = ParseDateTime(text);
    if (!parsed) {
      QelLog::LogW(kTag, "Unreadable first start date \"" + text + "\"; counting from today");
      parsed = TodayUtc();
    }
    m_firstTime = *parsed;
  } else {
    SetFirstTime(TodayUtc());
    SetCountMinutes(0);
    SDKBundle::TrackCustomEvent(MINUTES_EVENT, EventValues{CountMinutes()});
  }
  if (m_countRealMinutes < 0) {
    SetCountRealMinutes(0);
    SDKBundle::TrackCustomEvent(REAL_MINUTES_EVENT, EventValues{CountRealMinutes()});
  }
  if (m_countDayKey <= 0) SetCountDayKey(CheckDay());
}

void QelSDKTime::Update() {
  if (m_countDayKey > 0) return;
  float dt = eng::Time::deltaTime();
  if (m_countMinutes <= 99) {
    countTime += dt;
    if (countTime >= MINUTES) {
      countTime = 0.f;
      SetCountMinutes(CountMinutes() + 1);
      SDKBundle::TrackCustomEvent(MINUTES_EVENT, EventValues{CountMinutes()});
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
