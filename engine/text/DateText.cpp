/*
 * Converts between UTC seconds and calendar fields, and writes or reads a fixed twelve-hour
 * date-time text. Both directions pass through CivilTime: formatting splits seconds into a day
 * number and a time of day, then appends the fields, while parsing fills the fields, validates
 * them and only then joins them. The functions keep no shared state; the parsing helpers advance
 * an index owned by their caller.
 */
#include "engine/text/DateText.h"

#include <charconv>

#include "engine/text/TextParse.h"

namespace eng {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity, where plain division truncates toward zero. FloorDiv(-1, 86400)
// is -1, so the second before 1970 falls on the previous day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (era arithmetic over 400-year cycles).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts years from March, so a leap day comes last and cannot shift the months before it.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;                                   // [0, 399]
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
  // For 1970-01-01, era is 4 and doe is 135080, so 4 * 146097 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Removes the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 - 1
  // = 145999 gives year 399; without the final term it would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

void AppendPadded(std::string& out, int v, int width) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  for (int pad = width - static_cast<int>(r.ptr - buf); pad > 0; --pad) out += '0';
  out.append(buf, r.ptr);
}

// Reads between minDigits and maxDigits decimal digits at s[i].
bool ReadField(std::string_view s, size_t& i, int minDigits, int maxDigits, int& value) {
  int count = 0;
  value = 0;
  // Stopping at maxDigits leaves a surplus digit for the next Expect to reject, as in "123/".
  while (i < s.size() && count < maxDigits && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    ++i;
    ++count;
  }
  return count >= minDigits;
}

bool Expect(std::string_view s, size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must precede the table lookup, which month - 1 indexes.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsValidCivil(const CivilTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

CivilTime ToCivil(int64_t unixSeconds) {
  CivilTime t;
  const int64_t days = FloorDiv(unixSeconds, kSecondsPerDay);
  // Floored days keep this within 0..86399, even before 1970.
  const int64_t rest = unixSeconds - days * kSecondsPerDay;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

int64_t FromCivil(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

int64_t UtcDayStart(int64_t unixSeconds) { return FloorDiv(unixSeconds, kSecondsPerDay) * kSecondsPerDay; }

std::string DateTimeToText(int64_t unixSeconds) {
  // Runs before ToCivil so that the year fits its four-digit field.
  if (unixSeconds < kMinDateSeconds || unixSeconds > kMaxDateSeconds) return {};
  const CivilTime t = ToCivil(unixSeconds);
  std::string out;
  out.reserve(24);
  AppendPadded(out, t.month, 1);
  out += '/';
  AppendPadded(out, t.day, 1);
  out += '/';
  AppendPadded(out, t.year, 4);
  out += ' ';
  // Hours 0 and 12 both print as 12; 13 prints as 1.
  AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, 1);
  out += ':';
  AppendPadded(out, t.minute, 2);
  out += ':';
  AppendPadded(out, t.second, 2);
  out += t.hour < 12 ? " AM" : " PM";
  return out;
}

bool TryParseDateTime(std::string_view text, int64_t& unixSeconds) {
  const std::string_view s = TrimWhite(text);
  size_t i = 0;
  CivilTime t;
  int hour12 = 0;
  // Evaluation stops at the first mismatch, and each step continues where the previous one left i.
  if (!ReadField(s, i, 1, 2, t.month) || !Expect(s, i, '/') || !ReadField(s, i, 1, 2, t.day) || !Expect(s, i, '/') ||
      !ReadField(s, i, 4, 4, t.year) || !Expect(s, i, ' ') || !ReadField(s, i, 1, 2, hour12) || !Expect(s, i, ':') ||
      !ReadField(s, i, 2, 2, t.minute) || !Expect(s, i, ':') || !ReadField(s, i, 2, 2, t.second) || !Expect(s, i, ' '))
    return false;
  // Takes the whole remainder, so text after the AM/PM marker fails the comparison.
  const std::string_view tt = s.substr(i);
  bool pm = false;
  if (EqualsIgnoreCase(tt, "PM"))
    pm = true;
  else if (!EqualsIgnoreCase(tt, "AM"))
    return false;
  if (hour12 < 1 || hour12 > 12) return false;
  // The remainder turns 12 into 0: 12 AM becomes hour 0 and 12 PM hour 12.
  t.hour = hour12 % 12 + (pm ? 12 : 0);
  if (!IsValidCivil(t)) return false;
  unixSeconds = FromCivil(t);
  return true;
}

}  // namespace eng
