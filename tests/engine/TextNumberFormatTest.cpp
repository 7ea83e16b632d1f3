#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/NumText.h"

namespace {

struct Case {
  double value;
  const char* format;
  const char* text;
};

void ExpectAll(std::span<const Case> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(eng::FormatNumber(c.value, c.format), c.text) << "value " << c.value << " format \"" << c.format << "\"";
}

TEST(TextNumberFormat, CustomPlaceholdersRoundHalfAwayFromZero) {
  const Case cases[] = {
      {0.5, "#0", "1"},
      {1.5, "#0", "2"},
      {2.5, "#0", "3"},
      {-2.5, "#0", "-3"},
      {0.4, "0", "0"},
      {0.5, "##.#", ".5"},
      {2.0, "##.#", "2"},
      {12.34, "##.#", "12.3"},
      {1, "0000", "0001"},
      {12345, "0000", "12345"},
      {0.15, "0%", "15%"},
      {0.05, "0.0", "0.1"},
      {0.25, "0.0", "0.3"},
      {1.0, "0.0", "1.0"},
      {0, "#", ""},
      {0, "#.##", ""},
      {0, "0.00", "0.00"},
      {1.05, "#.##", "1.05"},
      {1, "#.#0", "1.00"},  // every place up to the last 0 prints
      {5, "0#", "05"},      // every place from the first 0 prints
      {12.345, ".00", "12.35"},
      {1234567890, "(###) ###-####", "(123) 456-7890"},
      {12, "##-##", "-12"},
      {5, "'x'0", "x5"},
      {-5, "'x'0", "-x5"},  // the sign leads, before any literal
      {5, "\"n=\"0", "n=5"},
      {0.5, "0\\%", "1%"},  // an escaped percent does not scale
      {0.1234, "0.0\xE2\x80\xB0", "123.4\xE2\x80\xB0"},
      {5, "abc", "abc"},  // no placeholder: no digits
  };
  ExpectAll(cases);
}

// The value is first a 15-digit decimal (7 for a float), so binary representation error never
// decides a half.
TEST(TextNumberFormat, FifteenDigitDecimalDecidesHalves) {
  const Case cases[] = {
      {0.285, "0.00", "0.29"},  // the double is 0.28499999999999998
      {1.005, "0.00", "1.01"},
      {2.675, "0.00", "2.68"},
      {0.125, "0.00", "0.13"},
      {1.45, "0.0", "1.5"},
      {-0.285, "0.00", "-0.29"},
      {0.3 - 0.1, "0.0000000000000000", "0.2000000000000000"},  // 0.19999999999999998 -> 15 digits
      {1e20, "0", "100000000000000000000"},
      {123456789012345678.0, "0", "123456789012346000"},
  };
  ExpectAll(cases);
  EXPECT_EQ(eng::FormatNumber(0.15000001f, "0.000000"), "0.150000");  // 7 digits for a float
  EXPECT_EQ(eng::FormatNumber(1.f, "0%"), "100%");
  EXPECT_EQ(eng::FormatNumber(3.f, "0%"), "300%");
  EXPECT_EQ(eng::FormatNumber(int64_t{123456789012345678}, "#,##0"), "123,456,789,012,345,678");  // integers exact
}

TEST(TextNumberFormat, GroupingScalingAndSections) {
  const Case cases[] = {
      {1234567.891, "#,##0", "1,234,568"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {999, "#,##0", "999"},
      {5, "0,000", "0,005"},
      {-1234, "#,#", "-1,234"},
      {1234567890, "#,##0,,", "1,235"},  // commas before the point divide by 1000 each
      {1234567890, "0,,", "1235"},
      {1500, "0,.0", "1.5"},
      {1500, "0.0,", "1500.0"},  // after the point a comma means nothing
      {-5, "0;(0)", "(5)"},
      {5, "0;(0)", "5"},
      {0, "0;(0);zero", "zero"},
      {-0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
      {-0.001, "0.0;(0.0)", "0.0"},        // no zero section: the first, without a sign
      {-0.001, "0.0", "0.0"},              // a value that rounds to zero shows no minus sign
      {-5, "0;;zero", "-5"},               // an empty negative section: the first, with its sign
      {-5, "'a;b'0;x0", "x5"},             // a quoted ';' does not split
  };
  ExpectAll(cases);
}

TEST(TextNumberFormat, CustomScientific) {
  const Case cases[] = {
      {12345, "0.00E+00", "1.23E+04"}, {0.00012345, "0.0e0", "1.2e-4"}, {0.00012345, "0.0E+0", "1.2E-4"},
      {1234.5, "#0.0E0", "12.3E2"},  // as many integer digits as integer placeholders
      {9.99, "0.0E0", "1.0E1"},        {0, "0.0E+00", "0.0E+00"},       {5, "0E", "5E"},  // an E without a 0 is literal
  };
  ExpectAll(cases);
}

TEST(TextNumberFormat, StandardFormats) {
  const Case cases[] = {
      {1234.5, "F2", "1234.50"},
      {1234.5, "F0", "1235"},
      {0.285, "F2", "0.29"},
      {-0.001, "F2", "0.00"},
      {1234.5, "F", "1234.50"},
      {1234.5, "N0", "1,235"},
      {-1234.5, "N2", "-1,234.50"},
      {0.5, "N", "0.50"},
      {0.15, "P0", "15%"},
      {0.5, "P", "50.00%"},
      {12.3456, "P1", "1,234.6%"},
      {1234.5, "E", "1.234500E+003"},
      {1234.5, "e2", "1.23e+003"},
      {0, "E2", "0.00E+000"},
      {0.1, "G", "0.1"},
      {0.1, "G17", "0.10000000000000001"},
      {1234.5, "G3", "1.23E+03"},
      {0.1, "R", "0.1"},
      {0.1 + 0.2, "R", "0.30000000000000004"},
      {1e20, "F2", "100000000000000000000.00"},
      {5, "D4", "5"},     // D and X take integers only: a double falls back to its default text
      {1.5, "Q", "1.5"},  // so does an unknown letter
      {1.5, "", "1.5"},
      {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
      {-std::numeric_limits<double>::infinity(), "N2", "-Infinity"},
  };
  ExpectAll(cases);
  EXPECT_EQ(eng::FormatNumber(5, "D4"), "0005");
  EXPECT_EQ(eng::FormatNumber(-42, "D5"), "-00042");
  EXPECT_EQ(eng::FormatNumber(12345, "D2"), "12345");
  EXPECT_EQ(eng::FormatNumber(1234567, "N0"), "1,234,567");
  EXPECT_EQ(eng::FormatNumber(7, "F1"), "7.0");
  EXPECT_EQ(eng::FormatNumber(3, "P0"), "300%");
  EXPECT_EQ(eng::FormatNumber(255, "X4"), "00FF");
  EXPECT_EQ(eng::FormatNumber(-1, "X"), "FFFFFFFF");  // the type's width
  EXPECT_EQ(eng::FormatNumber(static_cast<int16_t>(-1), "x"), "ffff");
  EXPECT_EQ(eng::FormatNumber(uint64_t{18446744073709551615u}, "N0"), "18,446,744,073,709,551,615");
  EXPECT_EQ(eng::FormatNumber(0.15000001f, "F8"), "0.15000000");
  // A single-precision power of ten widened afterwards keeps its float error.
  EXPECT_EQ(eng::FormatNumber(static_cast<double>(std::pow(10.f, 11.f)), "N0"), "99,999,997,952");
}

}  // namespace
