/*
 * Gives typed access to the preference store and composes the keys its values are saved under.
 * Integers and floats go straight through, booleans travel as integers, and doubles and 64-bit
 * integers travel as text by way of GetString and SetString. Reads are forgiving: damaged number
 * text gives a fallback value instead of an error. The only state held here is a text buffer per
 * thread.
 */
#include "base/LocalSave.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/NumText.h"
#include "engine/text/TextParse.h"

int32_t LocalSave::GetInt(std::string_view key, int32_t defaultValue) { return eng::Prefs::GetInt(key, defaultValue); }
void LocalSave::SetInt(std::string_view key, int32_t value) { eng::Prefs::SetInt(key, value); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return eng::Prefs::GetFloat(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { eng::Prefs::SetFloat(key, value); }
std::string LocalSave::GetString(std::string_view key, const std::string& defaultValue) {
  return eng::Prefs::GetString(key, defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) { eng::Prefs::SetString(key, value); }
// A stored 2 reads as false even when the default is true, since the default counts only for a
// missing key.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return eng::Prefs::HasKey(key); }
void LocalSave::DeleteAll() { eng::Prefs::DeleteAll(); }

int32_t LocalSave::GetIntInRange(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi) {
  int32_t v = GetInt(key, defaultValue);
  // With 1...50, a stored 80 reads as 50 and a stored -3 as 1. The default passes through the same
  // test, so it should lie in the range as well. lo must not be above hi.
  if (v >= lo && v <= hi) return v;
  int32_t read = v < lo ? lo : hi;
  eng::Log::Warning(fmt::format("Saved value {} = {} is outside {}...{}; read as {}", key, v, lo, hi, read));
  return read;
}

double LocalSave::GetDouble(std::string_view key) { return TextToDouble(GetString(key, "0")); }
void LocalSave::SetDouble(std::string_view key, double value) {
  // Money is written on every payout: its text is composed in room kept between writes.
  thread_local std::string text;
  // clear keeps the string's room, which is what makes the buffer worth holding.
  text.clear();
  eng::FormatArg(value).AppendTo(text);
  SetString(key, text);
}

int64_t LocalSave::GetLong(std::string_view key, int64_t defaultValue) {
  int64_t v = 0;
  return TryParseLong(GetString(key, "0"), &v) ? v : defaultValue;
}
void LocalSave::SetLong(std::string_view key, int64_t value) { SetString(key, std::to_string(value)); }

std::string LocalSave::DoubleToText(double value) { return eng::ToText(value); }

double LocalSave::TextToDouble(std::string_view text) {
  // Beyond the double range the value reads as infinity rather than failing: the writer's text of
  // the largest doubles ("1.79769313486232E+308") rounds up past it.
  // Any other non-finite result ("Infinity", "NaN") reads 0, so no stored text can make a balance
  // infinite or not a number.
  double value = 0.0;
  switch (eng::ParseDouble(text, value)) {
    case eng::ParseStatus::Format: return 0.0;
    case eng::ParseStatus::Overflow:
      // Only an infinite result is replaced by the largest double of its sign; an overflow status
      // with a finite value falls through to the last line and is returned as it is.
      if (std::isinf(value)) return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
      break;
    case eng::ParseStatus::Ok: break;
  }
  // "Infinity" that parses without an overflow ends here and gives 0, whereas "1E+999" took the
  // branch above.
  return std::isfinite(value) ? value : 0.0;
}

// out is dereferenced without a test, so it must point to a value.
bool LocalSave::TryParseLong(std::string_view text, int64_t* out) { return eng::TryParseInt64(text, *out); }

std::string LocalSave::WorldKey(std::string_view base, int world) { return std::string(base) + std::to_string(world); }

std::string LocalSave::FloorKey(std::string_view base, int bh, int world) {
  return std::string(base) + std::to_string(bh) + std::to_string(world);
}

std::string LocalSave::RecordKey(std::string_view base, int index) { return std::string(base) + std::to_string(index); }

std::string LocalSave::FormatKey(std::string_view pattern, int index) {
  std::string out;
  const std::string number = std::to_string(index);
  for (size_t i = 0; i < pattern.size(); ++i) {
    // compare shortens its range at the end of the pattern, so looking three characters ahead is
    // valid even on the last one.
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += number;
      // Together with the loop's own step this passes all three characters of "{0}".
      i += 2;
    } else if (pattern.compare(i, 2, "{{") == 0 || pattern.compare(i, 2, "}}") == 0) {
      // A doubled brace stands for one literal brace: "{{0}}" gives "{0}" whatever the index,
      // because the first pair is consumed before "{0}" could match. A single brace elsewhere is
      // copied unchanged.
      out += pattern[i];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
