/*
 * Checks the conversion between seconds since 1970 in UTC and US-style date text with a 12-hour
 * clock. Each valid date is written and then parsed back to the same second, and a second table
 * holds texts the parser must refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/text/DateText.h"

namespace {

TEST(TextDate, DefaultTextInEnUs) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // Midnight and noon both print as 12, and 13 hours past midnight as 1 PM.
  const Case cases[] = {
      {1797984000, "12/23/2026 12:00:00 AM"},
      {1797984000 + 12 * 3600, "12/23/2026 12:00:00 PM"},
      {1797984000 + 13 * 3600 + 5 * 60 + 9, "12/23/2026 1:05:09 PM"},
      {1797984000 - 1, "12/22/2026 11:59:59 PM"},
      {0, "1/1/1970 12:00:00 AM"},
      {951782400, "2/29/2000 12:00:00 AM"},
      {-1, "12/31/1969 11:59:59 PM"},
      {eng::kMinDateSeconds, "1/1/0001 12:00:00 AM"},
      {eng::kMaxDateSeconds, "12/31/9999 11:59:59 PM"},
      {eng::kMinDateSeconds - 1, ""},  // outside the date range
      {eng::kMaxDateSeconds + 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::DateTimeToText(c.seconds), c.text) << c.seconds;
    int64_t back = 0;
    // An empty expected text marks a value outside the range, which has nothing to parse back.
    if (*c.text) {
      ASSERT_TRUE(eng::TryParseDateTime(c.text, back)) << c.text;
      EXPECT_EQ(back, c.seconds);
    }
  }
  EXPECT_EQ(eng::UtcDayStart(1797984000 + 86399), 1797984000);
  // Days round down, not toward zero: -1 lies in the day that starts at -86400, while truncation
  // would give 0.
  EXPECT_EQ(eng::UtcDayStart(-1), -86400);
  EXPECT_EQ(eng::ToCivil(951782400), (eng::CivilTime{2000, 2, 29, 0, 0, 0}));
  EXPECT_EQ(eng::FromCivil(eng::CivilTime{2026, 12, 23, 0, 0, 0}), 1797984000);
}

TEST(TextDate, ParseAcceptsOnlyThePattern) {
  int64_t t = -5;
  EXPECT_TRUE(eng::TryParseDateTime("  01/02/2026 09:30:00 pm ", t));
  EXPECT_EQ(eng::DateTimeToText(t), "1/2/2026 9:30:00 PM");
  // The successful parse above overwrote t. With the marker restored, the single check after the
  // loop shows that no rejected text wrote to it.
  t = -5;
  const char* bad[] = {
      "",
      "12/23/2026",
      "12/23/2026 12:00:00",
      "13/1/2026 1:00:00 AM",
      "2/29/2026 1:00:00 AM",  // not a leap year
      "4/31/2026 1:00:00 AM",
      "12/23/2026 0:00:00 AM",
      "12/23/2026 13:00:00 PM",
      "12/23/2026 1:60:00 AM",
      "12/23/2026 1:5:00 AM",
      "12/23/26 1:00:00 AM",
      "12/23/0000 1:00:00 AM",
      "12-23-2026 1:00:00 AM",
      "12/23/2026 1:00:00 XM",
      "12/23/2026 1:00:00 AM extra",
      "2026-12-23T00:00:00Z",
  };
  for (const char* text : bad) EXPECT_FALSE(eng::TryParseDateTime(text, t)) << text;
  EXPECT_EQ(t, -5);
}

}  // namespace
