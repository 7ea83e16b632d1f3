#pragma once
// Text helpers of the table reader: white-space trimming and splitting, and the cell parses, which
// are eng::TryParse* (engine/text/TextParse.h) with the two differences tables need: a float cell
// must be finite, and a boolean cell is trimmed of Unicode white space first. Every parse reports
// failure (leaving `out` alone) instead of guessing, and callers choose the default.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace refparse {

// Trims the Unicode white space of the platform's Trim (ASCII blanks, tab to carriage return,
// NEL, no-break and ideographic spaces, ...) from both ends of UTF-8 text.
std::string_view Trim(std::string_view text);

// Splits at every separator, keeping empty pieces ("a,,b" gives three).
std::vector<std::string_view> Split(std::string_view text, char separator);

bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
// A 32-bit float, correctly rounded; out-of-range magnitudes and the non-finite words fail, tiny
// ones give (signed) zero.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseBool(std::string_view text, bool& out);

// ASCII letters compared without case; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Lower-cases ASCII letters.
std::string ToLowerAscii(std::string_view text);

}  // namespace refparse
