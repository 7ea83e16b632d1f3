#include "refdata/RefParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace refparse {
namespace {

// Length of the white-space code point that starts at text[i], or 0.
size_t WhiteAt(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  size_t left = text.size() - i;
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (c == 0xC2 && left >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // NEL, no-break space
  if (c == 0xE1 && left >= 3 && b(1) == 0x9A && b(2) == 0x80) return 3;    // ogham space mark
  if (c == 0xE2 && left >= 3) {
    if (b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF)) return 3;
    if (b(1) == 0x81 && b(2) == 0x9F) return 3;  // medium mathematical space
  }
  if (c == 0xE3 && left >= 3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // ideographic space
  return 0;
}

// Length of the white-space code point that ends just before text[end], or 0. The lead bytes
// of the multi-byte spaces never occur inside another code point, so a match is a real one.
size_t WhiteBefore(std::string_view text, size_t end) {
  for (size_t len = 1; len <= 3 && len <= end; ++len)
    if (WhiteAt(text, end - len) == len) return len;
  return 0;
}

bool AsciiBlank(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && AsciiBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && AsciiBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
bool TryParseInteger(std::string_view text, T& out) {
  std::string_view s = TrimAscii(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  // Accumulate toward the sign so that the most negative value fits.
  T value = 0;
  for (char c : s) {
    T digit = static_cast<T>(c - '0');
    if (negative) {
      if (value < (std::numeric_limits<T>::min() + digit) / 10) return false;
      value = static_cast<T>(value * 10 - digit);
    } else {
      if (value > (std::numeric_limits<T>::max() - digit) / 10) return false;
      value = static_cast<T>(value * 10 + digit);
    }
  }
  out = value;
  return true;
}

// Rough decimal exponent of an unsigned decimal text already checked by TryParseFloat: positive
// for magnitudes of at least 1, negative or zero below. Saturates instead of overflowing.
long DecimalMagnitude(std::string_view s) {
  long intDigits = 0, leadingFractionZeros = 0;
  size_t i = 0;
  while (i < s.size() && s[i] == '0') ++i;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (intDigits == 0)
      while (i < s.size() && s[i] == '0') ++i, --leadingFractionZeros;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000L);
    if (negative) exponent = -exponent;
  }
  return (intDigits > 0 ? intDigits : leadingFractionZeros) + exponent;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t n = WhiteAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t n = WhiteBefore(text, end);
    if (n == 0 || end - n < begin) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool TryParseInt32(std::string_view text, int32_t& out) { return TryParseInteger(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return TryParseInteger(text, out); }

bool TryParseFloat(std::string_view text, float& out) {
  std::string_view s = TrimAscii(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // digits [. digits] | . digits, then an optional exponent with at least one digit.
  size_t i = 0, mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;

  float value = 0.f;
  auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (res.ptr != s.data() + s.size()) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Out of range either way: too big fails, too small is zero.
    if (DecimalMagnitude(s) > 0) return false;
    value = 0.f;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

bool TryParseBool(std::string_view text, bool& out) {
  std::string_view s = Trim(text);
  if (EqualsIgnoreCase(s, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreCase(s, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace refparse
