// The library fallbacks behind eng::ToChars / eng::FromChars: the browser build's libc++ has no
// floating-point to_chars or from_chars, so these must read and write exactly as the standard ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/core/StdCompat.h"

namespace {

std::string Sci(double v, int precision) {
  char buf[512];
  auto r = eng::compat_detail::ToChars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

struct ParseCase {
  const char* text;
  double value;  // expected value (NaN: any NaN; untouched: the sentinel below)
  int consumed;  // characters read
  std::errc ec;
};
constexpr double kUntouched = -12345.0;

TEST(StdCompat, ScientificDigitsAreTheCorrectlyRoundedOnes) {
  EXPECT_EQ(Sci(0.1, 16), "1.0000000000000001e-01");
  EXPECT_EQ(Sci(123456.0, 2), "1.23e+05");
  EXPECT_EQ(Sci(2.5, 0), "2e+00");  // ties to even, as the binary value is exact
  EXPECT_EQ(Sci(5e-324, 0), "5e-324");
  EXPECT_EQ(Sci(1e300, 3), "1.000e+300");
  EXPECT_EQ(Sci(-0.0, 1), "-0.0e+00");
  char small[4];
  auto r = eng::compat_detail::ToChars(small, small + sizeof small, 123.0, std::chars_format::scientific, 3);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(StdCompat, ReadsWhatFromCharsReadsAndNothingElse) {
  const double inf = std::numeric_limits<double>::infinity();
  const ParseCase cases[] = {
      {"1.5", 1.5, 3, std::errc()},
      {"-0.25e2", -25.0, 7, std::errc()},
      {".5", 0.5, 2, std::errc()},
      {"5.", 5.0, 2, std::errc()},
      {"1e", 1.0, 1, std::errc()},  // a bare exponent mark is not read
      {"1e+x", 1.0, 1, std::errc()},
      {"0x10", 0.0, 1, std::errc()},  // no hexadecimal in the general format
      {"12abc", 12.0, 2, std::errc()},
      {"+1", kUntouched, 0, std::errc::invalid_argument},
      {" 1", kUntouched, 0, std::errc::invalid_argument},
      {"-", kUntouched, 0, std::errc::invalid_argument},
      {"e5", kUntouched, 0, std::errc::invalid_argument},
      {"inf", inf, 3, std::errc()},
      {"-Infinity", -inf, 9, std::errc()},
      {"INFINITE", inf, 3, std::errc()},
      {"nan(abc_1)", NAN, 10, std::errc()},
      {"nan(", NAN, 3, std::errc()},
      {"1e400", kUntouched, 5, std::errc::result_out_of_range},
      {"-1e400", kUntouched, 6, std::errc::result_out_of_range},
      {"1e-400", kUntouched, 6, std::errc::result_out_of_range},
      {"0e-400", 0.0, 6, std::errc()},  // zero written small is still zero
      {"4.9406564584124654e-324", 5e-324, 23, std::errc()},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string s = c.text;
    double v = kUntouched;
    auto r = eng::compat_detail::FromChars(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(r.ec, c.ec);
    EXPECT_EQ(r.ptr - s.data(), c.consumed);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      EXPECT_EQ(v, c.value);
    }
  }
  float f = 7.f;
  const std::string big = "1e39", tiny = "1e-50", third = "0.333333343267";
  EXPECT_EQ(eng::compat_detail::FromChars(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
  EXPECT_EQ(eng::compat_detail::FromChars(tiny.data(), tiny.data() + tiny.size(), f).ec,
            std::errc::result_out_of_range);
  EXPECT_EQ(f, 7.f);
  EXPECT_EQ(eng::compat_detail::FromChars(third.data(), third.data() + third.size(), f).ec, std::errc());
  EXPECT_EQ(f, 1.f / 3.f);  // rounded once, straight to float
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the library has them, the fallbacks agree with the standard ones over many values.
TEST(StdCompat, AgreesWithTheStandardLibrary) {
  std::mt19937_64 rng(42);
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    uint64_t bits = rng();
    double v = eng::BitCast<double>(bits);
    if (i % 3 == 0) v = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(rng() % 200) - 150);
    if (std::isnan(v)) continue;
    const int precision = static_cast<int>(rng() % 20);
    char want[512];
    auto w = std::to_chars(want, want + sizeof want, v, std::chars_format::scientific, precision);
    std::string ws(want, w.ptr);
    std::string gs = Sci(v, precision);
    if (ws != gs) {
      ++mismatches;
      ADD_FAILURE() << "to_chars " << ws << " vs " << gs;
    }
    // Read back the text, cut short at a random point so that partial forms are compared too.
    const size_t cut = rng() % (ws.size() + 1);
    for (const std::string& text : {ws, ws.substr(0, cut)}) {
      double a = kUntouched, b = kUntouched;
      auto ra = std::from_chars(text.data(), text.data() + text.size(), a, std::chars_format::general);
      auto rb = eng::compat_detail::FromChars(text.data(), text.data() + text.size(), b);
      float fa = 1.f, fb = 1.f;
      auto rfa = std::from_chars(text.data(), text.data() + text.size(), fa, std::chars_format::general);
      auto rfb = eng::compat_detail::FromChars(text.data(), text.data() + text.size(), fb);
      if (ra.ec != rb.ec || ra.ptr != rb.ptr || eng::BitCast<uint64_t>(a) != eng::BitCast<uint64_t>(b) ||
          rfa.ec != rfb.ec || rfa.ptr != rfb.ptr || eng::BitCast<uint32_t>(fa) != eng::BitCast<uint32_t>(fb)) {
        ++mismatches;
        ADD_FAILURE() << "from_chars of '" << text << "' differs";
      }
    }
  }
}
#endif

}  // namespace
