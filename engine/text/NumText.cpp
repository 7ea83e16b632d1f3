#include "engine/text/NumText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>

#include "engine/core/StdCompat.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// ---- decimal digits -----------------------------------------------------------------------------

// A decimal number: value = 0.d[0]d[1]...d[n-1] x 10^scale, no trailing zeros. n == 0 is zero
// (with scale 0 and no sign). 24 digits hold a 17-digit double and any 64-bit integer.
struct Decimal {
  char d[24];
  int n = 0;
  int scale = 0;
  bool neg = false;

  char At(int k) const { return (k >= 0 && k < n) ? d[k] : '0'; }
  void DropTrailingZeros() {
    while (n > 0 && d[n - 1] == '0') --n;
    if (n == 0) {
      scale = 0;
      neg = false;
    }
  }
};

// Reads std::to_chars scientific output "d[.ddd]e+XX".
void ReadScientific(Decimal& x, const char* p, const char* end) {
  x.n = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') x.d[x.n++] = *p;
  int exp = 0;
  bool expNeg = false;
  if (p < end) {
    ++p;
    expNeg = (*p == '-');
    ++p;
    for (; p < end; ++p) exp = exp * 10 + (*p - '0');
  }
  x.scale = (expNeg ? -exp : exp) + 1;
  x.DropTrailingZeros();
}

Decimal FromMagnitude(uint64_t magnitude, bool neg);

// The 15 significant digits of a in [1e-5, 1e15), correctly rounded, by scaling it into
// [1e14, 1e15) with an exact power of ten. The product p is the double nearest the exact scaled
// value, and below 2^50 the halves are doubles: when p is less than a half away from the
// nearest integer, so is the exact value, and that integer is the rounding. A product exactly
// on a half (the exact value may lie on either side), or outside the range, is left to the
// general conversion (false).
bool FifteenDigits(double a, Decimal& x) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                      1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
  static constexpr double kTenths[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5};
  if (!(a >= 1e-5 && a < 1e15)) return false;
  // e: the exponent of the leading digit (for a below 1 the powers are not exact: a value on the
  // edge of a decade scales outside [1e14, 1e15] and goes the general way).
  int e = 0;
  if (a >= 1.0) {
    while (e < 14 && a >= kPow10[e + 1]) ++e;
  } else {
    e = -1;
    while (e > -5 && a < kTenths[-e]) --e;
  }
  const double scale = kPow10[14 - e];
  const double p = a * scale;
  double whole = std::nearbyint(p);
  if (!(std::fabs(p - whole) < 0.5)) return false;  // p - whole is exact
  int scaleOut = e + 1;
  if (whole == 1e15) {  // rounded up into the next decade
    whole = 1e14;
    ++scaleOut;
  }
  if (!(whole >= 1e14 && whole < 1e15)) return false;
  char buf[24];
  auto out = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(whole));
  x.n = static_cast<int>(out.ptr - buf);
  std::copy(buf, out.ptr, x.d);
  x.scale = scaleOut;
  x.neg = false;
  x.DropTrailingZeros();
  return true;
}

// The value rounded correctly from its binary form to `precision` significant digits.
template <class F>
Decimal FromBinary(F v, int precision) {
  Decimal x;
  if (v == 0) return x;
  // A whole number of at most `precision` digits is exact as it stands: its digits are those of
  // the integer (counters and whole balances are most of what the game writes).
  constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                               1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  const double a = std::fabs(static_cast<double>(v));
  if (precision >= 1 && precision <= 17 && a < kPow10[precision] && a == std::trunc(a))
    return FromMagnitude(static_cast<uint64_t>(a), std::signbit(v));
  if constexpr (std::is_same_v<F, double>) {
    if (precision == 15 && FifteenDigits(a, x)) {
      x.neg = std::signbit(v);
      return x;
    }
  }
  x.neg = std::signbit(v);
  char buf[64];
  auto r = eng::ToChars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1);
  ReadScientific(x, buf, r.ptr);
  x.neg = std::signbit(v) && x.n > 0;
  return x;
}

Decimal FromMagnitude(uint64_t magnitude, bool neg) {
  Decimal x;
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  x.n = static_cast<int>(r.ptr - buf);
  std::copy(buf, r.ptr, x.d);
  x.scale = x.n;
  x.neg = neg;
  x.DropTrailingZeros();
  return x;
}

// Keeps the first `pos` digits, rounding the rest half away from zero (on the decimal digits).
void RoundTo(Decimal& x, int pos) {
  if (x.n == 0 || pos >= x.n) return;
  if (pos < 0) {
    x.n = 0;
    x.DropTrailingZeros();
    return;
  }
  int i = pos;
  if (x.d[i] >= '5') {
    while (i > 0 && x.d[i - 1] == '9') --i;
    if (i == 0) {
      x.d[0] = '1';
      x.n = 1;
      x.scale += 1;
      return;
    }
    ++x.d[i - 1];
    x.n = i;
    return;
  }
  x.n = i;
  x.DropTrailingZeros();
}

// ---- the value being formatted ------------------------------------------------------------------

struct Value {
  enum class Type { Double, Float, Integer } type;
  double d = 0;
  float f = 0;
  uint64_t magnitude = 0;  // integers: |v|
  bool neg = false;        // integers: v < 0
  uint64_t bits = 0;       // integers: two's-complement bits, for hexadecimal
  int bytes = 8;

  static Value OfDouble(double v) {
    Value x{Type::Double};
    x.d = v;
    return x;
  }
  static Value OfFloat(float v) {
    Value x{Type::Float};
    x.f = v;
    return x;
  }
  static Value OfSigned(int64_t v, int bytes) {
    Value x{Type::Integer};
    x.neg = v < 0;
    x.magnitude = x.neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    x.bits = static_cast<uint64_t>(v);
    x.bytes = bytes;
    return x;
  }
  static Value OfUnsigned(uint64_t v, int bytes) {
    Value x{Type::Integer};
    x.magnitude = v;
    x.bits = v;
    x.bytes = bytes;
    return x;
  }

  bool IsFinite() const {
    if (type == Type::Double) return std::isfinite(d);
    if (type == Type::Float) return std::isfinite(f);
    return true;
  }
  // Digits at the platform's working precision: 15 for a double, 7 for a float, exact for an
  // integer; `wide` asks for 17 / 9 (formats that want more than the working precision).
  Decimal Digits(bool wide = false) const {
    if (type == Type::Double) return FromBinary(d, wide ? 17 : 15);
    if (type == Type::Float) return FromBinary(f, wide ? 9 : 7);
    return FromMagnitude(magnitude, neg);
  }
  int DefaultPrecision() const { return type == Type::Double ? 15 : type == Type::Float ? 7 : 0; }
};

// ---- writers ------------------------------------------------------------------------------------

void AppendExponent(std::string& out, char e, int exp, bool alwaysSign, int minDigits) {
  out += e;
  if (exp < 0)
    out += '-';
  else if (alwaysSign)
    out += '+';
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, exp < 0 ? -exp : exp);
  for (int pad = minDigits - static_cast<int>(r.ptr - buf); pad > 0; --pad) out += '0';
  out.append(buf, r.ptr);
}

// General format of digits already rounded to `precision`.
void AppendGeneral(std::string& out, const Decimal& x, int precision, char e) {
  if (x.n == 0) {
    out += '0';
    return;
  }
  if (x.neg) out += '-';
  const int exp = x.scale - 1;
  if (exp > -5 && exp < precision) {
    if (x.scale <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-x.scale), '0');
      out.append(x.d, static_cast<size_t>(x.n));
    } else {
      for (int k = 0; k < x.scale; ++k) out += x.At(k);
      if (x.n > x.scale) {
        out += '.';
        out.append(x.d + x.scale, static_cast<size_t>(x.n - x.scale));
      }
    }
    return;
  }
  out += x.d[0];
  if (x.n > 1) {
    out += '.';
    out.append(x.d + 1, static_cast<size_t>(x.n - 1));
  }
  AppendExponent(out, e, exp, true, 2);
}

// Fixed-point of digits already rounded to `decimals` places.
void AppendFixed(std::string& out, const Decimal& x, int decimals, bool groups) {
  if (x.neg && x.n > 0) out += '-';
  const int intDigits = std::max(x.scale, 0);
  if (intDigits == 0) out += '0';
  for (int p = intDigits - 1; p >= 0; --p) {
    out += x.At(x.scale - 1 - p);
    if (groups && p > 0 && p % 3 == 0) out += ',';
  }
  if (decimals > 0) {
    out += '.';
    for (int q = 1; q <= decimals; ++q) out += x.At(x.scale - 1 + q);
  }
}

// A whole number below `limit` (the working precision's) prints as the integer it is: counters
// and whole balances, written to the store on every payout. False for any other value.
bool AppendWhole(std::string& out, double d, double limit) {
  const double a = std::fabs(d);
  if (!(a < limit)) return false;
  const auto whole = static_cast<uint64_t>(a);
  if (static_cast<double>(whole) != a) return false;
  if (d < 0) out += '-';
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, whole);
  out.append(buf, r.ptr);
  return true;
}

void AppendDefault(std::string& out, const Value& v) {
  if (v.type == Value::Type::Integer) {
    if (v.neg) out += '-';
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v.magnitude);
    out.append(buf, r.ptr);
    return;
  }
  const double d = v.type == Value::Type::Double ? v.d : static_cast<double>(v.f);
  if (AppendWhole(out, d, v.type == Value::Type::Double ? 1e15 : 1e7)) return;
  Decimal x = v.Digits();
  AppendGeneral(out, x, v.DefaultPrecision(), 'E');
}

bool AppendNonFinite(std::string& out, const Value& v) {
  if (v.IsFinite()) return false;
  const double d = v.type == Value::Type::Double ? v.d : static_cast<double>(v.f);
  if (std::isnan(d))
    out += "NaN";
  else
    out += d < 0 ? "-Infinity" : "Infinity";
  return true;
}

// ---- standard formats ---------------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A letter and at most two digits; digits < 0 when none are given.
bool ParseStandard(std::string_view fmt, char& letter, int& digits) {
  if (fmt.empty() || fmt.size() > 3 || !IsLetter(fmt[0])) return false;
  letter = fmt[0];
  digits = -1;
  if (fmt.size() == 1) return true;
  if (!IsDigit(fmt[1]) || (fmt.size() == 3 && !IsDigit(fmt[2]))) return false;
  digits = fmt[1] - '0';
  if (fmt.size() == 3) digits = digits * 10 + (fmt[2] - '0');
  return true;
}

// The shortest of the 15- and 17-digit (7- and 9-digit) texts that reads back to the same value.
void AppendRoundTrip(std::string& out, const Value& v) {
  if (v.type == Value::Type::Integer) {
    AppendDefault(out, v);
    return;
  }
  std::string shortText;
  AppendGeneral(shortText, v.Digits(false), v.DefaultPrecision(), 'E');
  bool same = false;
  if (v.type == Value::Type::Double) {
    double back = 0;
    auto r = eng::FromChars(shortText.data(), shortText.data() + shortText.size(), back);
    same = r.ec == std::errc() && back == v.d;
  } else {
    float back = 0;
    auto r = eng::FromChars(shortText.data(), shortText.data() + shortText.size(), back);
    same = r.ec == std::errc() && back == v.f;
  }
  if (same) {
    out += shortText;
    return;
  }
  AppendGeneral(out, v.Digits(true), v.type == Value::Type::Double ? 17 : 9, 'E');
}

bool AppendStandard(std::string& out, const Value& v, char letter, int digits) {
  const bool isInt = v.type == Value::Type::Integer;
  const bool isDouble = v.type == Value::Type::Double;
  switch (letter) {
    case 'G':
    case 'g': {
      const char e = letter == 'g' ? 'e' : 'E';
      if (isInt) {
        if (digits <= 0) {
          AppendDefault(out, v);
          return true;
        }
        Decimal x = v.Digits();
        RoundTo(x, digits);
        AppendGeneral(out, x, digits, e);
        return true;
      }
      const int p = digits <= 0 ? v.DefaultPrecision() : digits;
      Decimal x = v.Digits(p > v.DefaultPrecision());
      RoundTo(x, p);
      AppendGeneral(out, x, p, e);
      return true;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'P':
    case 'p': {
      const int decimals = digits < 0 ? 2 : digits;
      const bool percent = letter == 'P' || letter == 'p';
      Decimal x = v.Digits();
      if (percent && x.n > 0) x.scale += 2;
      RoundTo(x, x.scale + decimals);
      AppendFixed(out, x, decimals, letter != 'F' && letter != 'f');
      if (percent) out += '%';
      return true;
    }
    case 'E':
    case 'e': {
      const int decimals = digits < 0 ? 6 : digits;
      const bool wide = isDouble ? decimals > 14 : decimals > 6;
      Decimal x = v.Digits(!isInt && wide);
      RoundTo(x, decimals + 1);
      if (x.neg && x.n > 0) out += '-';
      out += x.At(0);
      if (decimals > 0) {
        out += '.';
        for (int k = 1; k <= decimals; ++k) out += x.At(k);
      }
      AppendExponent(out, letter, x.n > 0 ? x.scale - 1 : 0, true, 3);
      return true;
    }
    case 'R':
    case 'r': AppendRoundTrip(out, v); return true;
    case 'D':
    case 'd': {
      if (!isInt) return false;
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.magnitude);
      if (v.neg) out += '-';
      for (int pad = digits - static_cast<int>(r.ptr - buf); pad > 0; --pad) out += '0';
      out.append(buf, r.ptr);
      return true;
    }
    case 'X':
    case 'x': {
      if (!isInt) return false;
      const uint64_t mask = v.bytes >= 8 ? ~uint64_t{0} : ((uint64_t{1} << (8 * v.bytes)) - 1);
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.bits & mask, 16);
      if (letter == 'X')
        for (char* c = buf; c < r.ptr; ++c)
          if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
      for (int pad = digits - static_cast<int>(r.ptr - buf); pad > 0; --pad) out += '0';
      out.append(buf, r.ptr);
      return true;
    }
    default: return false;
  }
}

// ---- custom formats -----------------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030, UTF-8

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Index just past a quoted literal starting at i (the quote itself), or the end.
size_t SkipQuoted(std::string_view s, size_t i) {
  const char q = s[i];
  size_t j = s.find(q, i + 1);
  return j == std::string_view::npos ? s.size() : j + 1;
}

// True when an exponent block ("E0", "E+0", "e-00"...) starts at i.
bool ExponentAt(std::string_view s, size_t i) {
  size_t j = i + 1;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  return j < s.size() && s[j] == '0';
}

// Splits at unquoted, unescaped ';' into at most three sections.
int SplitSections(std::string_view fmt, std::string_view (&sections)[3]) {
  int count = 0;
  size_t start = 0;
  size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    if (c == '\'' || c == '"') {
      i = SkipQuoted(fmt, i);
    } else if (c == '\\') {
      i += 2;
    } else if (c == ';') {
      sections[count++] = fmt.substr(start, i - start);
      if (count == 3) return count;
      start = ++i;
    } else {
      ++i;
    }
  }
  sections[count++] = fmt.substr(std::min(start, fmt.size()));
  return count;
}

struct SectionLayout {
  int digitCount = 0;       // digit placeholders
  int decimalPos = -1;      // placeholders before the decimal point
  int firstZero = INT_MAX;  // index of the first '0' placeholder
  int lastZero = 0;         // index just past the last '0' placeholder
  int scaleAdjust = 0;      // powers of ten from '%', '‰' and scaling commas
  bool groups = false;
  bool scientific = false;
};

SectionLayout ScanSection(std::string_view s) {
  SectionLayout L;
  int commaPos = -1;  // placeholder count where the latest run of commas sits
  int commaCount = 0;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    switch (c) {
      case '#':
        ++L.digitCount;
        ++i;
        break;
      case '0':
        if (L.firstZero == INT_MAX) L.firstZero = L.digitCount;
        ++L.digitCount;
        L.lastZero = L.digitCount;
        ++i;
        break;
      case '.':
        if (L.decimalPos < 0) L.decimalPos = L.digitCount;
        ++i;
        break;
      case ',':
        if (L.digitCount > 0 && L.decimalPos < 0) {
          if (commaPos == L.digitCount) {
            ++commaCount;
          } else {
            if (commaPos >= 0) L.groups = true;
            commaPos = L.digitCount;
            commaCount = 1;
          }
        }
        ++i;
        break;
      case '%':
        L.scaleAdjust += 2;
        ++i;
        break;
      case '\'':
      case '"': i = SkipQuoted(s, i); break;
      case '\\': i += 2; break;
      case 'E':
      case 'e':
        if (ExponentAt(s, i)) {
          L.scientific = true;
          ++i;
          if (s[i] == '+' || s[i] == '-') ++i;
          while (i < s.size() && s[i] == '0') ++i;
        } else {
          ++i;
        }
        break;
      default:
        if (s.substr(i, kPerMille.size()) == kPerMille) {
          L.scaleAdjust += 3;
          i += kPerMille.size();
        } else {
          ++i;
        }
        break;
    }
    // Keeps the arithmetic below safe whatever the format; no real format comes near.
    L.scaleAdjust = std::clamp(L.scaleAdjust, -100000, 100000);
  }
  if (L.decimalPos < 0) L.decimalPos = L.digitCount;
  if (commaPos >= 0) {
    if (commaPos == L.decimalPos)
      L.scaleAdjust = std::max(L.scaleAdjust - 3 * commaCount, -100000);
    else
      L.groups = true;
  }
  return L;
}

void EmitSection(std::string& out, std::string_view s, const SectionLayout& L, Decimal x, bool minus) {
  if (minus) out += '-';
  int exp = 0;
  if (L.scientific && x.n > 0) {
    exp = x.scale - L.decimalPos;
    x.scale = L.decimalPos;
  }
  const int intDigits = std::max(x.scale, 0);
  auto emitInt = [&](int p) {
    out += x.At(x.scale - 1 - p);
    if (L.groups && p > 0 && p % 3 == 0) out += ',';
  };
  int idx = 0;
  bool pointSeen = false;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    switch (c) {
      case '#':
      case '0':
        if (idx < L.decimalPos) {
          const int p = L.decimalPos - 1 - idx;
          if (idx == 0)
            for (int q = intDigits - 1; q >= L.decimalPos; --q) emitInt(q);
          if (p < intDigits || idx >= L.firstZero) emitInt(p);
        } else {
          const int k = x.scale + idx - L.decimalPos;
          if ((x.n > 0 && k < x.n) || idx < L.lastZero) out += x.At(k);
        }
        ++idx;
        ++i;
        break;
      case '.':
        if (!pointSeen) {
          pointSeen = true;
          if (L.decimalPos == 0)  // no integer placeholders: the integer digits still print
            for (int q = intDigits - 1; q >= 0; --q) emitInt(q);
          if (L.lastZero > L.decimalPos || x.n > x.scale) out += '.';
        }
        ++i;
        break;
      case ',': ++i; break;
      case '\'':
      case '"': {
        const size_t close = s.find(c, i + 1);
        const size_t textEnd = close == std::string_view::npos ? s.size() : close;
        out.append(s.substr(i + 1, textEnd - (i + 1)));
        i = close == std::string_view::npos ? s.size() : close + 1;
        break;
      }
      case '\\':
        if (i + 1 < s.size()) {
          const size_t len = std::min(Utf8Length(static_cast<unsigned char>(s[i + 1])), s.size() - (i + 1));
          out.append(s.substr(i + 1, len));
          i += 1 + len;
        } else {
          ++i;
        }
        break;
      case 'E':
      case 'e':
        if (ExponentAt(s, i)) {
          ++i;
          bool plus = false;
          if (s[i] == '+' || s[i] == '-') plus = s[i++] == '+';
          int zeros = 0;
          while (i < s.size() && s[i] == '0') {
            ++zeros;
            ++i;
          }
          AppendExponent(out, c, exp, plus, zeros);
        } else {
          out += c;
          ++i;
        }
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
}

void AppendCustom(std::string& out, const Value& v, std::string_view fmt) {
  std::string_view sections[3];
  const int count = SplitSections(fmt, sections);
  auto pick = [&](int want) { return (want < count && !sections[want].empty()) ? want : 0; };
  Decimal x = v.Digits();
  int section = pick(x.n == 0 ? 2 : (x.neg ? 1 : 0));
  SectionLayout layout = ScanSection(sections[section]);
  if (x.n > 0) {
    x.scale += layout.scaleAdjust;
    RoundTo(x, layout.scientific ? layout.digitCount : x.scale + layout.digitCount - layout.decimalPos);
    if (x.n == 0) {  // rounded away: the zero section (if any) prints it
      const int zeroSection = pick(2);
      if (zeroSection != section) {
        section = zeroSection;
        layout = ScanSection(sections[section]);
      }
    }
  }
  EmitSection(out, sections[section], layout, x, x.neg && x.n > 0 && section == 0);
}

void AppendValue(std::string& out, const Value& v, std::string_view fmt) {
  if (AppendNonFinite(out, v)) return;
  if (fmt.empty()) {
    AppendDefault(out, v);
    return;
  }
  char letter = 0;
  int digits = 0;
  if (ParseStandard(fmt, letter, digits)) {
    if (!AppendStandard(out, v, letter, digits)) AppendDefault(out, v);
    return;
  }
  AppendCustom(out, v, fmt);
}

std::string Formatted(const Value& v, std::string_view fmt) {
  std::string out;
  AppendValue(out, v, fmt);
  return out;
}

}  // namespace

// ---- public: default text -----------------------------------------------------------------------

namespace text_detail {

std::string SignedToText(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string UnsignedToText(uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace text_detail

std::string ToText(double v) { return Formatted(Value::OfDouble(v), {}); }
std::string ToText(float v) { return Formatted(Value::OfFloat(v), {}); }
std::string ToText(bool v) { return v ? "True" : "False"; }
std::string ToText(char c) { return std::string(1, c); }

std::string FormatNumber(double v, std::string_view fmt) { return Formatted(Value::OfDouble(v), fmt); }
std::string FormatNumber(float v, std::string_view fmt) { return Formatted(Value::OfFloat(v), fmt); }
std::string FormatSigned(int64_t v, std::string_view fmt, int bytes) {
  return Formatted(Value::OfSigned(v, std::clamp(bytes, 1, 8)), fmt);
}
std::string FormatUnsigned(uint64_t v, std::string_view fmt, int bytes) {
  return Formatted(Value::OfUnsigned(v, std::clamp(bytes, 1, 8)), fmt);
}

// ---- public: composite formatting ---------------------------------------------------------------

void FormatArg::AppendTo(std::string& out, std::string_view fmt) const {
  switch (kind_) {
    case Kind::Text: out += text_; return;
    case Kind::Char: out += c_; return;
    case Kind::Bool: out += b_ ? "True" : "False"; return;
    case Kind::Float: AppendValue(out, Value::OfFloat(f_), fmt); return;
    case Kind::Double:
      if (fmt.empty() && AppendWhole(out, d_, 1e15)) return;
      AppendValue(out, Value::OfDouble(d_), fmt);
      return;
    case Kind::Signed: AppendValue(out, Value::OfSigned(static_cast<int64_t>(u_), bytes_), fmt); return;
    case Kind::Unsigned: AppendValue(out, Value::OfUnsigned(u_, bytes_), fmt); return;
  }
}

namespace {

constexpr int kItemLimit = 1000000;  // largest index or alignment the platform accepts, exclusive

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void SkipSpaces(std::string_view p, size_t& i) {
  while (i < p.size() && p[i] == ' ') ++i;
}

bool ReadNumber(std::string_view p, size_t& i, int& value) {
  if (i >= p.size() || !IsDigit(p[i])) return false;
  value = 0;
  while (i < p.size() && IsDigit(p[i])) {
    value = value * 10 + (p[i] - '0');
    if (value >= kItemLimit) return false;
    ++i;
  }
  return true;
}

struct Item {
  int index = 0;
  int width = 0;  // > 0 right-aligns, < 0 left-aligns
  std::string_view fmt;
  std::string fmtUnescaped;  // used when the format held "{{" or "}}"
  bool escaped = false;
  size_t end = 0;  // just past the closing brace
};

// Parses "{index[,alignment][:format]}" starting at the '{' at `start`.
bool ParseItem(std::string_view p, size_t start, Item& item) {
  size_t i = start + 1;
  if (!ReadNumber(p, i, item.index)) return false;
  SkipSpaces(p, i);
  if (i < p.size() && p[i] == ',') {
    ++i;
    SkipSpaces(p, i);
    bool left = false;
    if (i < p.size() && p[i] == '-') {
      left = true;
      ++i;
    }
    int width = 0;
    if (!ReadNumber(p, i, width)) return false;
    item.width = left ? -width : width;
    SkipSpaces(p, i);
  }
  if (i < p.size() && p[i] == ':') {
    ++i;
    const size_t fmtStart = i;
    while (true) {
      if (i >= p.size()) return false;
      const char c = p[i];
      if (c == '{') {
        if (i + 1 < p.size() && p[i + 1] == '{') {
          item.escaped = true;
          i += 2;
          continue;
        }
        return false;
      }
      if (c == '}') {
        if (i + 1 < p.size() && p[i + 1] == '}') {
          item.escaped = true;
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    item.fmt = p.substr(fmtStart, i - fmtStart);
    if (item.escaped) {
      for (size_t k = 0; k < item.fmt.size(); ++k) {
        item.fmtUnescaped += item.fmt[k];
        if ((item.fmt[k] == '{' || item.fmt[k] == '}') && k + 1 < item.fmt.size() && item.fmt[k + 1] == item.fmt[k])
          ++k;
      }
      item.fmt = item.fmtUnescaped;
    }
  }
  if (i >= p.size() || p[i] != '}') return false;
  item.end = i + 1;
  return true;
}

}  // namespace

void AppendFormatList(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
  size_t badAt = std::string_view::npos;
  size_t i = 0;
  while (i < pattern.size()) {
    const size_t brace = pattern.find_first_of("{}", i);
    if (brace == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, brace - i));
    i = brace;
    const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == pattern[i];
    if (doubled) {
      out += pattern[i];
      i += 2;
      continue;
    }
    if (pattern[i] == '}') {  // a lone closing brace stays as it is
      if (badAt == std::string_view::npos) badAt = i;
      out += '}';
      ++i;
      continue;
    }
    Item item;
    if (!ParseItem(pattern, i, item)) {  // keep the brace; the rest reads as plain text
      if (badAt == std::string_view::npos) badAt = i;
      out += '{';
      ++i;
      continue;
    }
    if (item.index >= static_cast<int>(args.size())) {  // no such argument: the item stays
      if (badAt == std::string_view::npos) badAt = i;
      out.append(pattern.substr(i, item.end - i));
      i = item.end;
      continue;
    }
    if (item.width == 0) {
      args[static_cast<size_t>(item.index)].AppendTo(out, item.fmt);
    } else {
      std::string text;
      args[static_cast<size_t>(item.index)].AppendTo(text, item.fmt);
      const size_t width = static_cast<size_t>(item.width < 0 ? -item.width : item.width);
      const size_t len = CodePoints(text);
      const size_t pad = len < width ? width - len : 0;
      if (item.width > 0) out.append(pad, ' ');
      out += text;
      if (item.width < 0) out.append(pad, ' ');
    }
    i = item.end;
  }
  if (badAt != std::string_view::npos) {
    constexpr size_t kShown = 200;
    std::string line = "Format: malformed item at offset " + std::to_string(badAt) + " in \"";
    line.append(pattern.substr(0, kShown));
    if (pattern.size() > kShown) line += "...";
    line += "\" (kept as written)";
    Log::Warning(line);
  }
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16 * args.size());
  AppendFormatList(out, pattern, args);
  return out;
}

}  // namespace eng
