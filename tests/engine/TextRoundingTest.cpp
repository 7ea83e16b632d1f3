/*
 * Pins how the rounding and truncation helpers treat halves, decimal scaling and out-of-range
 * input. One table goes through both half-even and away-from-zero rounding, followed by the int
 * results and the variants that take a digit count. Truncation drops the fraction toward zero,
 * stops at the limits of the integer type and turns NaN into 0. Comparisons are exact, so even an
 * error in the last bit fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/Rounding.h"

namespace {

TEST(TextRounding, HalfEvenAndAwayFromZero) {
  struct Case {
    double value;
    double even;
    double away;
  };
  // Adding 0.5 to the last row's value in double gives 1.0, so rounding by floor(x + 0.5) would
  // fail there.
  const Case cases[] = {
      {2.5, 2, 3},
      {3.5, 4, 4},
      {-2.5, -2, -3},
      {0.5, 0, 1},
      {1.5, 2, 2},
      {2.4, 2, 2},
      {2.6, 3, 3},
      {-0.4, 0, 0},
      {1e300, 1e300, 1e300},
      {4503599627370495.5, 4503599627370496.0, 4503599627370496.0},
      {0.49999999999999994, 0, 0},  // not a half, however it is added up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::RoundHalfEven(c.value), c.even) << c.value;
    EXPECT_EQ(eng::RoundAwayFromZero(c.value), c.away) << c.value;
  }
  // -0.0 == 0.0 holds, so the table's -0.4 row cannot see a lost sign.
  EXPECT_TRUE(std::signbit(eng::RoundHalfEven(-0.4)));
  EXPECT_EQ(eng::RoundHalfEven(2.5f), 2.f);
  EXPECT_EQ(eng::RoundToInt(1.5f), 2);
  EXPECT_EQ(eng::RoundToInt(2.5f), 2);
  EXPECT_EQ(eng::RoundToInt(-3.5), -4);

  EXPECT_EQ(eng::RoundAwayFromZero(2.345, 2), 2.35);
  EXPECT_EQ(eng::RoundAwayFromZero(-2.345, 2), -2.35);
  EXPECT_EQ(eng::RoundAwayFromZero(1.005, 2), 1.0);  // 100.49999999999999 after scaling
  EXPECT_EQ(eng::RoundAwayFromZero(123.456, 1), 123.5);
  EXPECT_EQ(eng::RoundAwayFromZero(1.5, -3), 2.0);  // digits clamp to 0..15
  EXPECT_EQ(eng::RoundHalfEven(2.345, 2), 2.35);    // 234.50000000000003 after scaling: not a half
  EXPECT_EQ(eng::RoundHalfEven(2.675, 2), 2.68);    // 267.5 exactly: to even
  EXPECT_EQ(eng::RoundHalfEven(0.125, 2), 0.12);
  EXPECT_TRUE(std::isnan(eng::RoundAwayFromZero(std::nan(""), 2)));
}

TEST(TextRounding, TruncationSaturates) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(eng::TruncToInt(2.9), 2);
  EXPECT_EQ(eng::TruncToInt(-2.9), -2);
  EXPECT_EQ(eng::TruncToInt(-0.5f), 0);
  EXPECT_EQ(eng::TruncToInt(2147483647.9), 2147483647);
  EXPECT_EQ(eng::TruncToInt(2147483648.0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(eng::TruncToInt(-2147483648.9), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(eng::TruncToInt(1e30f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(eng::TruncToInt(-inf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(eng::TruncToInt(std::nan("")), 0);
  // The literal is 2^63, one past the largest int64_t, so it must saturate; its negative below is
  // exactly the minimum and fits.
  EXPECT_EQ(eng::TruncToInt64(9.2233720368547758e18), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(eng::TruncToInt64(-9.2233720368547758e18), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(eng::TruncToInt64(1e15 + 0.5), 1000000000000000);
  EXPECT_EQ(eng::TruncToInt64(inf), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(eng::TruncToInt64(std::nanf("")), 0);
}

}  // namespace
