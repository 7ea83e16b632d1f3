#pragma once
// Calendar dates in UTC (proleptic Gregorian) and the default text of a date-time in the culture
// "en-US": "M/d/yyyy h:mm:ss tt", for example "12/23/2026 12:00:00 AM".
// Supported range: 0001-01-01 00:00:00 to 9999-12-31 23:59:59, the range of the platform's
// date-time type.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  bool operator==(const CivilTime&) const = default;
};

constexpr int64_t kMinDateSeconds = -62135596800;  // 0001-01-01 00:00:00 UTC
constexpr int64_t kMaxDateSeconds = 253402300799;  // 9999-12-31 23:59:59 UTC

// Seconds since 1970-01-01 UTC to the calendar and back. FromCivil does not validate; use
// IsValidCivil first where the fields come from outside.
CivilTime ToCivil(int64_t unixSeconds);
int64_t FromCivil(const CivilTime& t);
bool IsValidCivil(const CivilTime& t);
int DaysInMonth(int year, int month);

// Midnight UTC of the day holding unixSeconds (the platform's "UtcNow.Date").
int64_t UtcDayStart(int64_t unixSeconds);

// "M/d/yyyy h:mm:ss tt". A time outside the supported range gives an empty text.
std::string DateTimeToText(int64_t unixSeconds);

// Reads the same pattern back (white space around it allowed; month, day and hour may have one
// or two digits, minutes and seconds two, the year four; "AM"/"PM" in any letter case). Anything
// else, or a date that does not exist, fails and leaves `unixSeconds` unchanged.
bool TryParseDateTime(std::string_view text, int64_t& unixSeconds);

}  // namespace eng
