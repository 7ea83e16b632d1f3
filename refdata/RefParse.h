#pragma once
// Text helpers of the table reader: white-space trimming and the number, boolean and name parses
// of the platform the tables were written for (integers: optional white space and sign, decimal
// digits only; floats: invariant culture, never a comma; booleans: "true"/"false" in any case).
// Every parse reports failure instead of guessing, and callers choose the default.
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
// A 32-bit float, correctly rounded; out-of-range magnitudes fail, tiny ones give (signed) zero.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseBool(std::string_view text, bool& out);

// ASCII letters compared without case; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Lower-cases ASCII letters.
std::string ToLowerAscii(std::string_view text);

}  // namespace refparse
