#include "engine/text/TextParse.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace eng {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign and decimal digits, nothing else; `limit` is the largest magnitude allowed for
// the sign read. Leaves the outputs alone on failure.
bool ParseMagnitude(std::string_view s, uint64_t positiveLimit, uint64_t negativeLimit, uint64_t& magnitude, bool& neg) {
  if (s.empty()) return false;
  size_t i = 0;
  bool minus = false;
  if (s[0] == '-' || s[0] == '+') {
    minus = s[0] == '-';
    ++i;
  }
  if (i == s.size()) return false;
  const uint64_t limit = minus ? negativeLimit : positiveLimit;
  uint64_t acc = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
    if (digit > limit || acc > (limit - digit) / 10) return false;
    acc = acc * 10 + digit;
  }
  magnitude = acc;
  neg = minus;
  return true;
}

template <class T>
bool ParseSigned(std::string_view text, T& out) {
  uint64_t magnitude = 0;
  bool neg = false;
  const uint64_t maxValue = static_cast<uint64_t>(std::numeric_limits<T>::max());
  if (!ParseMagnitude(text_detail::TrimWhite(text), maxValue, maxValue + 1, magnitude, neg)) return false;
  if (!neg || magnitude == 0)
    out = static_cast<T>(magnitude);
  else
    out = static_cast<T>(-static_cast<int64_t>(magnitude - 1) - 1);
  return true;
}

}  // namespace

namespace text_detail {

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

std::string_view TrimWhite(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool ParseEnumNumber(std::string_view s, bool isSigned, int bytes, int64_t& out) {
  const int bits = 8 * (bytes < 1 ? 1 : bytes > 8 ? 8 : bytes);
  uint64_t magnitude = 0;
  bool neg = false;
  if (isSigned) {
    const uint64_t maxValue = (bits == 64) ? uint64_t{INT64_MAX} : ((uint64_t{1} << (bits - 1)) - 1);
    if (!ParseMagnitude(TrimWhite(s), maxValue, maxValue + 1, magnitude, neg)) return false;
    out = (!neg || magnitude == 0) ? static_cast<int64_t>(magnitude) : -static_cast<int64_t>(magnitude - 1) - 1;
    return true;
  }
  const uint64_t maxValue = (bits == 64) ? UINT64_MAX : ((uint64_t{1} << bits) - 1);
  if (!ParseMagnitude(TrimWhite(s), maxValue, 0, magnitude, neg)) return false;
  out = static_cast<int64_t>(magnitude);  // the caller narrows back to the unsigned type
  return true;
}

}  // namespace text_detail

bool TryParseInt(std::string_view text, int32_t& out) { return ParseSigned(text, out); }
bool TryParseInt(std::string_view text, int64_t& out) { return ParseSigned(text, out); }

bool TryParseDouble(std::string_view text, double& out) {
  const std::string_view s = text_detail::TrimWhite(text);
  if (s.empty()) return false;
  // Rebuilt without group separators for from_chars, which reads the rest exactly.
  std::string buf;
  buf.reserve(s.size() + 1);
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    if (neg) buf += '-';
    ++i;
  }
  bool anyDigit = false;
  bool nonZero = false;
  int64_t magnitude = 0;  // decimal exponent of the first significant digit, roughly
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      buf += c;
      anyDigit = true;
      if (c != '0' || nonZero) {
        nonZero = true;
        if (magnitude < 100000) ++magnitude;
      }
    } else if (c == ',' && anyDigit) {
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    buf += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      buf += s[i];
      anyDigit = true;
      if (!nonZero) {
        if (s[i] != '0')
          nonZero = true;
        else if (magnitude > -100000)
          --magnitude;
      }
    }
  }
  if (anyDigit && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool expNeg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      buf += expNeg ? "e-" : "e";
      int64_t exp = 0;
      for (; j < s.size() && IsDigit(s[j]); ++j) {
        buf += s[j];
        if (exp < 1000000000) exp = exp * 10 + (s[j] - '0');
      }
      magnitude += expNeg ? -exp : exp;
      i = j;
    }
  }
  if (anyDigit && i == s.size()) {
    double value = 0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (r.ec == std::errc() && r.ptr == buf.data() + buf.size()) {
      out = value;
      return true;
    }
    if (r.ec == std::errc::result_out_of_range) {
      if (nonZero && magnitude > 0) return false;  // too large for a double
      out = neg ? -0.0 : 0.0;                      // too small: reads as zero
      return true;
    }
    return false;
  }
  if (s == "Infinity") {
    out = std::numeric_limits<double>::infinity();
    return true;
  }
  if (s == "-Infinity") {
    out = -std::numeric_limits<double>::infinity();
    return true;
  }
  if (s == "NaN") {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

bool TryParseFloat(std::string_view text, float& out) {
  double d = 0;
  if (!TryParseDouble(text, d)) return false;
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
    // Below FLT_MAX + half a step the conversion still rounds to FLT_MAX; above, it overflows.
    const double overflowAt = 0x1.ffffffp127;
    if (std::fabs(d) >= overflowAt) return false;
    out = d < 0 ? -FLT_MAX : FLT_MAX;
    return true;
  }
  out = static_cast<float>(d);
  return true;
}

bool TryParseBool(std::string_view text, bool& out) {
  const std::string_view s = text_detail::TrimWhite(text);
  if (text_detail::EqualsIgnoreCase(s, "true")) {
    out = true;
    return true;
  }
  if (text_detail::EqualsIgnoreCase(s, "false")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace eng
