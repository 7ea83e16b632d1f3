#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/text/NumText.h"

namespace {

enum class Door { Have = 0, None = 1 };
constexpr eng::EnumName<Door> kDoorNames[] = {{Door::Have, "Have"}, {Door::None, "None"}};
constexpr std::span<const eng::EnumName<Door>> EnumNames(Door) { return kDoorNames; }

struct DoubleCase {
  double value;
  const char* text;
};

TEST(TextToText, DoubleUsesFifteenSignificantDigits) {
  const DoubleCase cases[] = {
      {1500, "1500"},
      {0.1, "0.1"},
      {1e15, "1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {0.00001, "1E-05"},
      {2.5e-7, "2.5E-07"},
      {0.0001, "0.0001"},                      // exponent -4 is still fixed-point
      {999999999999999.0, "999999999999999"},  // exponent 14: fixed
      {999999999999999.9, "1E+15"},            // rounds up into the next exponent
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {-1.5, "-1.5"},
      {-123.456, "-123.456"},
      {100, "100"},
      {1e100, "1E+100"},
      {1e-300, "1E-300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {0.0, "0"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::ToText(c.value), c.text) << "value " << c.value;
}

// The C library's "%.15G" / "%.7G" round the same way and write the same form: the default
// text of whole numbers (taken from their integer digits) and of fractions (from the binary
// rounding) must agree with it across magnitudes, around the powers of ten and the edge of exact
// integers.
TEST(TextToText, AgreesWithTheCLibrarysGeneralFormat) {
  auto reference = [](double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return std::string(buf);
  };
  std::vector<double> values = {1, 7, 10, 999, 1000, 65536, 999999999999999.0, 1e15 - 1, 1e15, 1e15 + 2,
                                9007199254740992.0, 9007199254740993.0, 1e16, 1e17 - 16, 1e17, 123456789012345.0,
                                100000000000000.0, 4503599627370495.5, 0.5, 1.25, 2.0 / 3.0, 1e-5, 123.000000000001};
  // The ends of the range: subnormals carry fewer bits than the rest.
  for (double v : {std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(), 1e-310,
                   std::numeric_limits<double>::min(), 1.5 * std::numeric_limits<double>::min(),
                   std::nextafter(std::numeric_limits<double>::min(), 0.0), std::numeric_limits<double>::max()})
    values.push_back(v);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const double mag = std::pow(10.0, std::uniform_real_distribution<double>(-6.0, 20.0)(rng));
    values.push_back(std::round(mag));
    values.push_back(mag);
    values.push_back(std::round(mag * 100.0) / 100.0);
    // Near a half at the sixteenth digit, where the rounding is decided by the last bits, and
    // plain 16- and 17-digit values, across the decades the game's money lives in.
    const long long digits15 = std::uniform_int_distribution<long long>(100000000000000LL, 999999999999999LL)(rng);
    const int exp10 = std::uniform_int_distribution<int>(-21, 0)(rng);
    values.push_back(std::strtod((std::to_string(digits15) + "5e" + std::to_string(exp10)).c_str(), nullptr));
    values.push_back(std::strtod((std::to_string(digits15) + "49999e" + std::to_string(exp10 - 4)).c_str(), nullptr));
    values.push_back(static_cast<double>(digits15 * 10 + i % 10) * std::pow(10.0, exp10));
    // Any finite bit pattern.
    uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
  }
  for (double v : values)
    for (double s : {v, -v}) {
      if (s == 0) continue;
      ASSERT_EQ(eng::ToText(s), reference(s, 15)) << "value " << s;
      ASSERT_EQ(eng::FormatArg(s).ToText(), reference(s, 15)) << "argument " << s;  // as the store writes it
      const auto f = static_cast<float>(s);
      if (f == 0 || !std::isfinite(f)) continue;  // out of the float range
      ASSERT_EQ(eng::ToText(f), reference(static_cast<double>(f), 7)) << "float value " << f;
    }
}

TEST(TextToText, FloatUsesSevenSignificantDigits) {
  struct FloatCase {
    float value;
    const char* text;
  };
  const FloatCase cases[] = {
      {0.15000001f, "0.15"},
      {15.000001f, "15"},
      {1e7f, "1E+07"},
      {1234567.f, "1234567"},
      {0.1f, "0.1"},  // not 0.100000001: the float is printed, not its double widening
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::pow(10.f, 11.f), "1E+11"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::ToText(c.value), c.text) << "value " << c.value;
}

TEST(TextToText, IntegersBooleansCharactersAndEnums) {
  EXPECT_EQ(eng::ToText(0), "0");
  EXPECT_EQ(eng::ToText(-42), "-42");
  EXPECT_EQ(eng::ToText(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(eng::ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(eng::ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(eng::ToText(123456789012345678LL), "123456789012345678");  // exact, no 15-digit rounding
  EXPECT_EQ(eng::ToText(7L), "7");
  EXPECT_EQ(eng::ToText(size_t{12}), "12");
  EXPECT_EQ(eng::ToText(static_cast<int64_t>(-3)), "-3");
  EXPECT_EQ(eng::ToText(static_cast<unsigned char>(200)), "200");
  EXPECT_EQ(eng::ToText(true), "True");
  EXPECT_EQ(eng::ToText(false), "False");
  EXPECT_EQ(eng::ToText('x'), "x");
  EXPECT_EQ(eng::ToText(Door::None), "None");
  EXPECT_EQ(eng::ToText(static_cast<Door>(7)), "7");
}

}  // namespace
