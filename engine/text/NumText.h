#pragma once
// Numbers to text the way the game's original platform wrote them, so that every label, saved
// value and analytics key comes out byte for byte the same.
//
// Default text ("ToText"):
//   double: 15 significant digits, float: 7. Fixed-point while the exponent e of the leading
//   digit satisfies -5 < e < precision, otherwise d.dddE+XX (upper-case E, sign, two exponent
//   digits at least). Trailing zeros and a trailing point are dropped. 1500 -> "1500",
//   1e15 -> "1E+15", 0.0001 -> "0.0001", 0.00001 -> "1E-05". Negative zero prints "0"; NaN,
//   infinities print "NaN", "Infinity", "-Infinity". Integers: plain decimal. bool: "True"/"False".
//
// FormatNumber(value, fmt): the numeric format strings of that platform, culture "en-US".
//   Standard: a letter and at most two digits. F<n> fixed, N<n> fixed with "," groups, P<n>
//   percent ("15.00%"), E<n> scientific ("1.500000E+003"), G<n> general, R round-trip,
//   D<n> integers padded with zeros, X<n> integers in hexadecimal. A format the platform
//   rejects (D or X of a floating value, an unknown letter) gives the default text instead.
//   Custom: "0" digit always shown, "#" digit shown when significant, "." decimal point,
//   "," groups of three (between digit placeholders) or divides by 1000 (right before the
//   point or at the end), "%" times 100, "‰" times 1000, "E+0"/"E-0"/"E0" scientific,
//   'text' / "text" literal, \c escapes one character, ";" separates positive;negative;zero
//   sections. Any other character is copied.
//   Rounding: a double is first rounded to 15 significant digits (a float to 7), then that
//   decimal is rounded to the format's places, halves away from zero: "0.00" of 0.285 is
//   "0.29"; "#0" of 2.5 is "3". Integers are formatted from their exact digits. A value that
//   rounds to zero never shows a minus sign.
//
// Format(pattern, args...): composite formatting, "{index[,alignment][:format]}", "{{" and "}}"
// for literal braces. Arguments print by their default text, or by FormatNumber with the format
// after the colon (strings and booleans ignore it). A malformed item (an unclosed brace, a lone
// "}", a bad index or alignment, an index with no argument) is copied into the result as it
// stands and a warning is logged once per call; formatting never fails.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/EnumText.h"

namespace eng {

template <class T>
concept PlainInteger =
    std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> && !std::same_as<std::remove_cv_t<T>, char> &&
    !std::same_as<std::remove_cv_t<T>, char8_t> && !std::same_as<std::remove_cv_t<T>, char16_t> &&
    !std::same_as<std::remove_cv_t<T>, char32_t> && !std::same_as<std::remove_cv_t<T>, wchar_t>;

// ---- default text ---------------------------------------------------------------------------

std::string ToText(double v);
std::string ToText(float v);
std::string ToText(bool v);
std::string ToText(char c);  // the character itself
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }

template <PlainInteger T>
std::string ToText(T v) {
  if constexpr (std::is_signed_v<T>)
    return text_detail::SignedToText(static_cast<int64_t>(v));
  else
    return text_detail::UnsignedToText(static_cast<uint64_t>(v));
}

template <NamedEnum E>
std::string ToText(E v) {
  return EnumToText(v);
}

// ---- numeric format strings -------------------------------------------------------------------

std::string FormatNumber(double v, std::string_view fmt);
std::string FormatNumber(float v, std::string_view fmt);
std::string FormatSigned(int64_t v, std::string_view fmt, int bytes = 8);
std::string FormatUnsigned(uint64_t v, std::string_view fmt, int bytes = 8);

template <PlainInteger T>
std::string FormatNumber(T v, std::string_view fmt) {
  if constexpr (std::is_signed_v<T>)
    return FormatSigned(static_cast<int64_t>(v), fmt, static_cast<int>(sizeof(T)));
  else
    return FormatUnsigned(static_cast<uint64_t>(v), fmt, static_cast<int>(sizeof(T)));
}

// ---- composite formatting ----------------------------------------------------------------------

// One argument of Format: a view of a text, or a number or boolean by value. Texts are not
// copied, so a FormatArg must not outlive what it was made from (Format uses them at once).
class FormatArg {
 public:
  enum class Kind : uint8_t { Text, Char, Signed, Unsigned, Float, Double, Bool };

  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const char* s) : kind_(Kind::Text), text_(s ? std::string_view(s) : std::string_view()) {}
  FormatArg(char c) : kind_(Kind::Char), c_(c) {}
  FormatArg(bool b) : kind_(Kind::Bool), b_(b) {}
  FormatArg(float f) : kind_(Kind::Float), f_(f) {}
  FormatArg(double d) : kind_(Kind::Double), d_(d) {}
  FormatArg(long double d) : kind_(Kind::Double), d_(static_cast<double>(d)) {}
  template <PlainInteger T>
  FormatArg(T v)
      : FormatArg(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned, static_cast<uint64_t>(v),
                  static_cast<uint8_t>(sizeof(T))) {}
  template <NamedEnum E>
  FormatArg(E v) : FormatArg(EnumNameOrNumber(v)) {}

  Kind kind() const { return kind_; }
  // Appends the argument's text under fmt (empty: its default text).
  void AppendTo(std::string& out, std::string_view fmt = {}) const;
  std::string ToText() const {
    std::string s;
    AppendTo(s);
    return s;
  }

 private:
  // A named value prints as its (static) name; an unnamed one as its number.
  template <NamedEnum E>
  static FormatArg EnumNameOrNumber(E v) {
    for (const auto& entry : EnumNames(v))
      if (entry.value == v) return FormatArg(entry.name);
    return FormatArg(static_cast<std::underlying_type_t<E>>(v));
  }

  // Integers keep their two's-complement bits; Signed reads them back as int64_t.
  FormatArg(Kind k, uint64_t bits, uint8_t bytes) : kind_(k), bytes_(bytes), u_(bits) {}

  Kind kind_;
  uint8_t bytes_ = 8;  // width of an integer argument, for hexadecimal
  union {
    std::string_view text_;
    char c_;
    bool b_;
    float f_;
    double d_;
    uint64_t u_;
  };
};

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);
void AppendFormatList(std::string& out, std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(pattern, list);
}

}  // namespace eng
