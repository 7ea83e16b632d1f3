#pragma once
// Text to numbers the way the game's original platform read them (invariant culture).
//
//   Integers: optional white space, an optional sign, decimal digits, optional white space.
//     Anything else ("5.0", "1,000", "0x10", "") fails, and so does a value out of range.
//   Floating: optional white space and sign, digits with at most one ".", optional exponent
//     ("1E+15", "2.5e-3"); ".5" and "5." are accepted. The point is the only separator: a comma
//     anywhere fails ("1,5", "1,000.5"). The text is rounded once, straight to the target type.
//     A value too large for the type fails; one too small reads as (signed) zero. Otherwise the
//     exact words "Infinity", "-Infinity" and "NaN" (surrounding white space allowed) are accepted.
//   Booleans: "true" / "false" in any letter case, surrounding white space ignored; "1" fails.
//   White space is the ASCII set: space, tab, line feed, vertical tab, form feed, return.
//
// Every TryParse leaves `out` unchanged when it fails, so a caller can preset its default:
//   int32_t level = 1; eng::TryParseInt(cell, level);
// The ...Or helpers do the same in one expression.
#include <cstdint>
#include <string_view>

#include "engine/text/EnumText.h"

namespace eng {

bool TryParseInt(std::string_view text, int32_t& out);
bool TryParseInt(std::string_view text, int64_t& out);
inline bool TryParseInt64(std::string_view text, int64_t& out) { return TryParseInt(text, out); }
bool TryParseDouble(std::string_view text, double& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseBool(std::string_view text, bool& out);

// The floating parses with the reason of a failure, for callers that treat the two differently.
// Format: not a number text, `out` unchanged. Overflow: a well-formed value beyond the type's
// range, `out` set to the infinity of its sign.
enum class ParseStatus : uint8_t { Ok, Format, Overflow };
ParseStatus ParseDouble(std::string_view text, double& out);
ParseStatus ParseFloat(std::string_view text, float& out);

inline int32_t ParseIntOr(std::string_view text, int32_t fallback) {
  TryParseInt(text, fallback);
  return fallback;
}
inline int64_t ParseInt64Or(std::string_view text, int64_t fallback) {
  TryParseInt(text, fallback);
  return fallback;
}
inline double ParseDoubleOr(std::string_view text, double fallback) {
  TryParseDouble(text, fallback);
  return fallback;
}
inline float ParseFloatOr(std::string_view text, float fallback) {
  TryParseFloat(text, fallback);
  return fallback;
}
inline bool ParseBoolOr(std::string_view text, bool fallback) {
  TryParseBool(text, fallback);
  return fallback;
}

// ASCII letter case folding comparison, and the white space trim the parsers use.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return text_detail::EqualsIgnoreCase(a, b); }
inline std::string_view TrimWhite(std::string_view s) { return text_detail::TrimWhite(s); }

}  // namespace eng
