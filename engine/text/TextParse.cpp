#include "engine/text/TextParse.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "engine/core/StdCompat.h"

namespace eng {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign and decimal digits, nothing else; `limit` is the largest magnitude allowed for
// the sign read. Leaves the outputs alone on failure.
bool ParseMagnitude(std::string_view s, uint64_t positiveLimit, uint64_t negativeLimit, uint64_t& magnitude,
                    bool& neg) {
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

namespace {

// [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa digit, read by
// from_chars straight into F so the decimal is rounded only once.
template <class F>
ParseStatus ParseFloating(std::string_view text, F& out) {
  using Limits = std::numeric_limits<F>;
  // Bare digits, as the store holds counters and whole balances, are read at once.
  if (!text.empty() && text.size() <= static_cast<size_t>(Limits::digits10)) {
    uint64_t whole = 0;
    size_t k = 0;
    for (; k < text.size() && IsDigit(text[k]); ++k) whole = whole * 10 + static_cast<uint64_t>(text[k] - '0');
    if (k == text.size()) {
      out = static_cast<F>(whole);
      return ParseStatus::Ok;
    }
  }
  const std::string_view s = text_detail::TrimWhite(text);
  if (s == "Infinity" || s == "-Infinity" || s == "NaN") {
    out = s == "NaN" ? Limits::quiet_NaN() : s[0] == '-' ? -Limits::infinity() : Limits::infinity();
    return ParseStatus::Ok;
  }
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  const size_t body = i;  // from_chars takes no '+', so the sign is applied afterwards
  // Decimal exponent bound of the mantissa: the value lies in [10^(lead-1), 10^lead).
  int64_t lead = 0;
  bool significant = false;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
    significant = significant || s[i] != '0';
    if (significant) ++lead;
  }
  // Whole numbers short enough to be exact in F need no rounding.
  if (i == s.size() && digits > 0 && digits <= static_cast<size_t>(Limits::digits10)) {
    uint64_t whole = 0;
    for (size_t k = body; k < i; ++k) whole = whole * 10 + static_cast<uint64_t>(s[k] - '0');
    const F value = static_cast<F>(whole);
    out = neg ? -value : value;
    return ParseStatus::Ok;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
      if (!significant && s[i] == '0') --lead;
      significant = significant || s[i] != '0';
    }
  }
  if (digits == 0) return ParseStatus::Format;
  int64_t exp = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNeg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNeg = s[i++] == '-';
    if (i == s.size() || !IsDigit(s[i])) return ParseStatus::Format;
    for (; i < s.size() && IsDigit(s[i]); ++i)
      if (exp < 1000000000) exp = exp * 10 + (s[i] - '0');
    if (expNeg) exp = -exp;
  }
  if (i != s.size()) return ParseStatus::Format;

  F value = 0;
  const auto r = eng::FromChars(s.data() + body, s.data() + s.size(), value);
  if (r.ptr != s.data() + s.size()) return ParseStatus::Format;
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range either way: from 1 up it is too large, below 1 too small and reads as zero.
    if (lead + exp > 0) {
      out = neg ? -Limits::infinity() : Limits::infinity();
      return ParseStatus::Overflow;
    }
    value = 0;
  } else if (r.ec != std::errc()) {
    return ParseStatus::Format;
  }
  out = neg ? -value : value;
  return ParseStatus::Ok;
}

// The TryParse form: an overflow fails too, and `out` changes only on success.
template <class F>
bool TryParseFloating(std::string_view text, F& out) {
  F value = 0;
  if (ParseFloating(text, value) != ParseStatus::Ok) return false;
  out = value;
  return true;
}

}  // namespace

ParseStatus ParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
ParseStatus ParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return TryParseFloating(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return TryParseFloating(text, out); }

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
