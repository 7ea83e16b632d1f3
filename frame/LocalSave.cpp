/*
 * Wraps the preference store with typed reads and writes, and builds the keys that carry a world,
 * floor or record number. Doubles and 64-bit integers are kept as text, so their setters format
 * and their getters parse. The text does not depend on the process locale, and a double that
 * cannot be parsed reads as 0.
 */
#include "frame/LocalSave.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/prefs/Prefs.h"

namespace {

constexpr std::string_view kWhite = " \t\n\v\f\r";

std::string_view Trim(std::string_view s) {
  size_t a = s.find_first_not_of(kWhite);
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(kWhite);
  return s.substr(a, b - a + 1);
}

// Folds only the ASCII letters, so the result does not change with the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// General format with 15 significant digits: fixed-point for decimal exponents -4 to 14, otherwise
// d.dddE+XX; trailing zeros dropped.
std::string General15(double value) {
  // NaN and the infinities have no digits for the code below to take apart; their words are the
  // ones TextToDouble recognises.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0) return "0";  // negative zero too

  // "%.14e" rounds to exactly 15 significant digits and gives the exponent of the rounded value.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string_view s(buf);
  bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  size_t e = s.find('e');
  std::string digits;
  // Keeping only digits drops the decimal separator, whichever one the current locale prints. For
  // 1234.5 this leaves "12345" once the trailing zeros are gone, with exponent 3.
  for (char c : s.substr(0, e))
    if (IsDigit(c)) digits += c;
  int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent > -5 && exponent < 15) {
    if (exponent >= 0) {
      size_t intLen = static_cast<size_t>(exponent) + 1;
      // Too few digits for the integer part are filled up with zeros: 1500 has digits "15" and
      // exponent 3, so two zeros follow. For 1234.5 the point goes in after four of its five
      // digits.
      if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
      } else {
        out += digits.substr(0, intLen);
        out += '.';
        out += digits.substr(intLen);
      }
    } else {
      out += "0.";
      // The value 0.00012 has exponent -4, so three zeros go between "0." and "12".
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  // Outside the fixed-point range one digit stands before the point: 1e15 gives "1E+15" and 2.5e-7
  // gives "2.5E-07".
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  out += exp;
  return out;
}

// Checks the shape [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit.
bool IsFloatText(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissaDigits = 0;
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
  return i == s.size();
}

// Created on first use and kept for the life of the process, so that parsing expects a point even
// where the process locale uses a comma.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

int32_t LocalSave::GetInt(std::string_view key, int32_t defaultValue) { return eng::Prefs::GetInt(key, defaultValue); }
void LocalSave::SetInt(std::string_view key, int32_t value) { eng::Prefs::SetInt(key, value); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return eng::Prefs::GetFloat(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { eng::Prefs::SetFloat(key, value); }
std::string LocalSave::GetString(std::string_view key, const std::string& defaultValue) {
  return eng::Prefs::GetString(key, defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) { eng::Prefs::SetString(key, value); }
// Only a stored 1 is true; 0, 2 or any other number reads as false.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return eng::Prefs::HasKey(key); }
void LocalSave::DeleteAll() { eng::Prefs::DeleteAll(); }

double LocalSave::GetDouble(std::string_view key) { return TextToDouble(GetString(key, "0")); }
void LocalSave::SetDouble(std::string_view key, double value) { SetString(key, DoubleToText(value)); }

// A missing key is read as "0" and so gives 0; defaultValue answers text that is not a whole
// 64-bit number.
int64_t LocalSave::GetLong(std::string_view key, int64_t defaultValue) {
  int64_t v = 0;
  return TryParseLong(GetString(key, "0"), &v) ? v : defaultValue;
}
void LocalSave::SetLong(std::string_view key, int64_t value) { SetString(key, std::to_string(value)); }

// Fifteen digits do not restore each double exactly: 0.1 + 0.2 is stored as "0.3" and reads back
// as the double nearest to 0.3.
std::string LocalSave::DoubleToText(double value) { return General15(value); }

double LocalSave::TextToDouble(std::string_view text) {
  std::string_view s = Trim(text);
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // The words are tested before the number shape, which would refuse them and return 0. A sign is
  // allowed before "Infinity" but not before "NaN", which is compared with the whole trimmed text.
  if (EqualsNoCase(body, "Infinity"))
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  if (EqualsNoCase(s, "NaN")) return std::numeric_limits<double>::quiet_NaN();
  if (!IsFloatText(s)) return 0.0;
  // Beyond the double range the value reads as infinity (as the writer's text of the largest
  // doubles rounds up past it), below it as zero.
  std::string token(s);
  // The copy in token gives strtod_l the terminating null that a string_view does not promise.
  return strtod_l(token.c_str(), nullptr, CLocale());
}

bool LocalSave::TryParseLong(std::string_view text, int64_t* out) {
  std::string_view s = Trim(text);
  // from_chars does not accept a leading plus, so it is removed here. The second test refuses
  // "+-5", which would otherwise parse as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Refuses overflow, such as 9223372036854775808, and leftover characters, as in "12x". *out is
  // written only on success.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

std::string LocalSave::WorldKey(std::string_view base, int world) { return std::string(base) + std::to_string(world); }

// The numbers are joined without a separator: bh 11 with world 2 ends in "112", as bh 1 with world
// 12 would. Keys stay distinct as long as the world has one digit.
std::string LocalSave::FloorKey(std::string_view base, int bh, int world) {
  return std::string(base) + std::to_string(bh) + std::to_string(world);
}

std::string LocalSave::RecordKey(std::string_view base, int index) { return std::string(base) + std::to_string(index); }

// Puts the index in place of each "{0}" and turns doubled braces into single ones: with index 7,
// "a{0}" gives "a7" and "{{0}}" gives "{0}". A lone brace is copied unchanged.
std::string LocalSave::FormatKey(std::string_view pattern, int index) {
  std::string out;
  const std::string number = std::to_string(index);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += number;
      // Together with the loop's own step this passes the three characters of "{0}".
      i += 2;
    } else if (pattern.compare(i, 2, "{{") == 0 || pattern.compare(i, 2, "}}") == 0) {
      out += pattern[i];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
