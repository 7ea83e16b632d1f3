/*
 * Checks the parsers that turn text into integers, doubles, floats, booleans and enum values. The
 * tables pair a text with the expected success and value, and start the target at a known marker,
 * so a failed parse that still writes to it is caught. The Try forms report only success or
 * failure, while ParseDouble and ParseFloat return a status that separates malformed text from
 * overflow. The last part of the number checks is about rounding: a result must be the nearest
 * value of its own type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/NumText.h"
#include "engine/text/TextParse.h"

namespace {

// The byte-sized underlying type sets the numeric limit tested below: 9 is accepted without a
// name, but 256 and -1 do not fit.
enum class Kind : uint8_t { None = 0, Money = 1, Diamond = 2 };
constexpr eng::EnumName<Kind> kKindNames[] = {{Kind::None, "None"}, {Kind::Money, "Money"}, {Kind::Diamond, "Diamond"}};
constexpr std::span<const eng::EnumName<Kind>> EnumNames(Kind) { return kKindNames; }

// The values are separate bits, so a list of names can be combined into one number. The table is
// passed to each call by hand, as this type has no EnumNames overload here.
enum class Flags : int { A = 1, B = 2, C = 4 };
constexpr eng::EnumName<Flags> kFlagNames[] = {{Flags::A, "A"}, {Flags::B, "B"}, {Flags::C, "C"}};

TEST(TextParse, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"42", true, 42},
      {"  -17 \t", true, -17},
      {"+5", true, 5},
      {"007", true, 7},
      {"-0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"5.0", false, 0},
      {"1,000", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"- 5", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"12a", false, 0},
      {"\xEF\xBC\x91", false, 0},  // a full-width digit is not a digit
  };
  for (const auto& c : cases) {
    int32_t v = -99;  // the caller's default survives a failure
    EXPECT_EQ(eng::TryParseInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
  int64_t big = 0;
  // The digits of the minimum are one more than the int64_t maximum. They are valid only with the
  // minus sign, and the same digits without it must fail below.
  EXPECT_TRUE(eng::TryParseInt("-9223372036854775808", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(eng::TryParseInt64(" 9223372036854775807 ", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(eng::TryParseInt("9223372036854775808", big));
  EXPECT_EQ(eng::ParseIntOr("x", 3), 3);
  EXPECT_EQ(eng::ParseInt64Or("1798070400", 0), 1798070400);
}

TEST(TextParse, Doubles) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},
      {"  -2.25  ", true, -2.25},
      {"+3", true, 3},
      {"1E+15", true, 1e15},
      {"2.5e-3", true, 2.5e-3},
      {"1e5", true, 1e5},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"1.7976931348623157E+308", true, 1.7976931348623157e308},
      {"1.79769313486232E+308", false, 0},  // the default text of the largest double overflows
      {"1e-400", true, 0.0},                // too small reads as zero
      {"0e99999", true, 0.0},
      {"0.0001e400", false, 0},  // too large fails
      {"1e400", false, 0},
      {"4.94065645841247E-324", true, 5e-324},  // the smallest subnormal is still a value
      {"1,000.5", false, 0},                    // no thousands separators
      {"1,000", false, 0},
      {"1,5", false, 0},  // never a decimal comma
      {",5", false, 0},
      {"1.5,0", false, 0},
      {"1.2.3", false, 0},
      {".", false, 0},
      {"", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e5", false, 0},
      {"- 1", false, 0},
      {"0x1p3", false, 0},
      {"1.5f", false, 0},
      {"infinity", false, 0},  // the words are matched exactly
      {"inf", false, 0},
      {"42", true, 42},
      {" +17 ", true, 17},
      {"999999999999999", true, 999999999999999.0},
      {"0000000000000000000123", true, 123},
      {"9007199254740993", true, 9007199254740992.0},  // past the exact integers: nearest, ties to even
      {"12345678901234567890", true, 12345678901234567890.0},
      {"12a", false, 0},
      {"-", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so finding it afterwards means the parser left the target alone.
    double v = -99;
    EXPECT_EQ(eng::TryParseDouble(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
  double v = 0;
  ASSERT_TRUE(eng::TryParseDouble(" Infinity ", v));
  EXPECT_EQ(v, std::numeric_limits<double>::infinity());
  ASSERT_TRUE(eng::TryParseDouble("-Infinity", v));
  EXPECT_EQ(v, -std::numeric_limits<double>::infinity());
  ASSERT_TRUE(eng::TryParseDouble("NaN", v));
  EXPECT_TRUE(std::isnan(v));
  ASSERT_TRUE(eng::TryParseDouble("-1e-400", v));
  // Negative zero compares equal to zero, so the sign bit has to be tested separately. A negative
  // number too small to represent keeps its sign.
  EXPECT_TRUE(v == 0 && std::signbit(v));
  ASSERT_TRUE(eng::TryParseDouble("-0", v));
  EXPECT_TRUE(v == 0 && std::signbit(v));
  // Whole numbers of every length read as the nearest double, as float the nearest float.
  uint64_t n = 0;
  for (int digits = 1; digits <= 19; ++digits) {
    // Builds 1, 12, 123 and so on, with a 0 as the tenth digit, up to 1234567890123456789.
    n = n * 10 + static_cast<uint64_t>(digits % 10);
    // The second value gives each length a less regular digit pattern. At 19 digits n * 9 is about
    // 1.1e19, which still fits in uint64_t; a twentieth digit would make it wrap.
    for (uint64_t w : {n, n * 9 / 10 + 7}) {
      ASSERT_TRUE(eng::TryParseDouble(std::to_string(w), v)) << w;
      // The cast from an integer rounds to the nearest double, which makes it an independent
      // reference for the parser.
      EXPECT_EQ(v, static_cast<double>(w)) << w;
      float f = 0;
      ASSERT_TRUE(eng::TryParseFloat("-" + std::to_string(w), f)) << w;
      EXPECT_EQ(f, -static_cast<float>(w)) << w;
    }
  }
  EXPECT_EQ(eng::ParseDoubleOr("garbage", 0.0), 0.0);

  // The status tells a malformed text from one out of range; an overflow carries its sign.
  v = 5;
  EXPECT_EQ(eng::ParseDouble("1,000", v), eng::ParseStatus::Format);
  // A malformed text leaves the target as it was, whereas the overflow below writes an infinity to
  // it.
  EXPECT_EQ(v, 5);
  EXPECT_EQ(eng::ParseDouble(" 1.79769313486232E+308", v), eng::ParseStatus::Overflow);
  EXPECT_EQ(v, std::numeric_limits<double>::infinity());
  EXPECT_EQ(eng::ParseDouble("-1e400", v), eng::ParseStatus::Overflow);
  EXPECT_EQ(v, -std::numeric_limits<double>::infinity());
  // The target still holds minus infinity from the line before, so the zero must really have been
  // written. Underflow counts as Ok, not as a separate status.
  EXPECT_EQ(eng::ParseDouble("1e-400", v), eng::ParseStatus::Ok);
  EXPECT_EQ(v, 0.0);
  float f = 5;
  EXPECT_EQ(eng::ParseFloat("-1e39", f), eng::ParseStatus::Overflow);
  EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
}

// What the game stores as text reads back to the same double.
TEST(TextParse, DefaultTextReadsBack) {
  const double values[] = {0, 1500, 0.1, 1e15, 123456789012345.0, 2.5e-7, 1e-5, -3.75, 1e300};
  for (double d : values) {
    // The value -1 is not in the list, so a parse that reports success without writing anything
    // would show up.
    double back = -1;
    ASSERT_TRUE(eng::TryParseDouble(eng::ToText(d), back)) << d;
    EXPECT_EQ(eng::ToText(back), eng::ToText(d));
  }
}

TEST(TextParse, FloatsBooleansAndEnums) {
  float f = 0;
  ASSERT_TRUE(eng::TryParseFloat("0.15", f));
  EXPECT_EQ(f, 0.15f);
  ASSERT_TRUE(eng::TryParseFloat("3.4028235E+38", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  f = 7;
  EXPECT_FALSE(eng::TryParseFloat("1e39", f));  // beyond float range
  EXPECT_EQ(f, 7);
  EXPECT_FALSE(eng::TryParseFloat("1,5", f));
  // Rounded once, straight to float: through a double, both of these land on a tie and round
  // the wrong way (to 1 and to infinity).
  ASSERT_TRUE(eng::TryParseFloat("1.00000005960464477539062501", f));
  EXPECT_EQ(f, 0x1.000002p0f);
  // This text lies just below the midpoint between the largest float and 2^128, so it must round
  // down to the largest float.
  ASSERT_TRUE(eng::TryParseFloat("3.4028235677973366e38", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  ASSERT_TRUE(eng::TryParseFloat("1e-40", f));  // subnormal
  EXPECT_EQ(f, 1e-40f);
  ASSERT_TRUE(eng::TryParseFloat("-1e-50", f));
  EXPECT_TRUE(f == 0 && std::signbit(f));
  EXPECT_EQ(eng::ParseFloatOr("0", 5.f), 0.f);

  struct BoolCase {
    const char* text;
    bool ok;
    bool value;
  };
  const BoolCase bools[] = {{"true", true, true},   {"False", true, false}, {" TRUE\t", true, true},
                            {"fAlSe", true, false}, {"1", false, false},    {"0", false, false},
                            {"yes", false, false},  {"", false, false},     {"truee", false, false}};
  for (const auto& c : bools) {
    // Starting from true, the rows for false prove that the parser writes its result, and a failed
    // row must leave true in place.
    bool v = true;
    EXPECT_EQ(eng::TryParseBool(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : true) << c.text;
  }

  Kind k = Kind::None;
  EXPECT_TRUE(eng::TryParseEnum("diamond", k));
  EXPECT_EQ(k, Kind::Diamond);
  EXPECT_TRUE(eng::TryParseEnum(" MONEY ", k));
  EXPECT_EQ(k, Kind::Money);
  EXPECT_TRUE(eng::TryParseEnum("2", k));
  EXPECT_EQ(k, Kind::Diamond);
  EXPECT_TRUE(eng::TryParseEnum("9", k));  // a number need not be named
  EXPECT_EQ(static_cast<int>(k), 9);
  // The marker for the five failing calls below, checked once after the last of them.
  k = Kind::Money;
  EXPECT_FALSE(eng::TryParseEnum("Gold", k));
  EXPECT_FALSE(eng::TryParseEnum("", k));
  EXPECT_FALSE(eng::TryParseEnum("256", k));  // does not fit the underlying byte
  EXPECT_FALSE(eng::TryParseEnum("-1", k));
  EXPECT_FALSE(eng::TryParseEnum("1.0", k));
  EXPECT_EQ(k, Kind::Money);

  Flags fl = Flags::A;
  EXPECT_TRUE(eng::TryParseEnum<Flags>("b, c", kFlagNames, fl));
  // Names match without regard to case, and the blank after the comma is skipped: B is 2 and C is
  // 4, which combine to 6.
  EXPECT_EQ(static_cast<int>(fl), 6);
  // The underlying int is signed, so a negative number is accepted here, though Kind refuses one.
  EXPECT_TRUE(eng::TryParseEnum<Flags>("-3", kFlagNames, fl));
  EXPECT_EQ(static_cast<int>(fl), -3);
  // The trailing comma leaves an empty name after it, which fails the whole text even though A is
  // valid.
  EXPECT_FALSE(eng::TryParseEnum<Flags>("A,", kFlagNames, fl));
  EXPECT_EQ(eng::EnumToText<Flags>(Flags::C, kFlagNames), "C");
}

}  // namespace
