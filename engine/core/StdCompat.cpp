/*
 * Converts floating-point numbers to and from text on top of snprintf, strtod and strtof. Writing
 * measures the text first and copies it out only when it fits. Reading walks the characters by
 * hand to find the span that forms a number, then hands just that span to the C library, through
 * one template shared by double and float. The decimal point is the C locale's in both directions,
 * so the process must run with one that uses ".".
 */
#include "engine/core/StdCompat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace eng::compat_detail {

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
  const char* pattern = fmt == std::chars_format::scientific ? "%.*e"
                        : fmt == std::chars_format::fixed    ? "%.*f"
                        : fmt == std::chars_format::hex      ? "%.*a"
                                                             : "%.*g";
  if (precision < 0) precision = 6;  // as the standard's overload does for a negative precision
  // The first pass only counts. snprintf ends its text with a zero that the caller's range need
  // not have room for, so the second pass prints into a string one longer and the zero stays
  // behind: 9.5 as fixed with precision 2 gives n = 4, and a range of four is enough.
  const int n = std::snprintf(nullptr, 0, pattern, precision, value);
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  std::memcpy(first, text.data(), static_cast<size_t>(n));
  return {first + n, std::errc()};
}

namespace {

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last) return false;
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value, F (*convert)(const char*, char**)) {
  const char* p = first;
  const bool neg = p != last && *p == '-';
  if (neg) ++p;
  if (StartsWithNoCase(p, last, "inf")) {
    // "infinite" fails the longer word and ends after its first three characters.
    const char* end = StartsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
    value = neg ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return {end, std::errc()};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    const char* end = p + 3;
    // The bracketed part counts only when it is closed: "nan(12" ends after "nan".
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
    value = neg ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
    return {end, std::errc()};
  }
  size_t digits = 0;
  bool nonZero = false;
  for (; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
  if (p != last && *p == '.') {
    for (++p; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
  }
  // A lone "-" or "." stops here, while ".5" and "5." pass with one digit each.
  if (digits == 0) return {first, std::errc::invalid_argument};
  // An exponent belongs to the number only if a digit follows: "2e+" yields 2 and ends at the "e".
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  // The checked span alone goes to the C library, which would also take spaces, '+' and hex.
  const std::string text(first, p);
  errno = 0;
  const F result = convert(text.c_str(), nullptr);
  // ERANGE alone is not enough, since strtod may also set it for tiny results that are still
  // usable. 1e999 becomes infinite and 1e-999 becomes zero despite a nonzero digit, so both are
  // refused.
  if (errno == ERANGE && (std::isinf(result) || (result == 0 && nonZero))) return {p, std::errc::result_out_of_range};
  value = result;
  return {p, std::errc()};
}

double ToDouble(const char* s, char** end) { return std::strtod(s, end); }
float ToFloat(const char* s, char** end) { return std::strtof(s, end); }

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value, ToDouble);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value, ToFloat);
}

}  // namespace eng::compat_detail
