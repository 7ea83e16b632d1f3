/*
 * Reads typed values out of the row being loaded and words the messages for cells that cannot be
 * read. LoadByLine points the shared static slot at a row, the getters look cells up there through
 * FindCell, and ClearData empties it again. The getters serve named columns and fall back to a
 * default; ParseScalar and ScalarFailure serve the templates in the header, which parse pieces of
 * text and log why one failed.
 */
#include "refdata/RefBase.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "refdata/RefParse.h"

// The map lives as long as the program, and the caller gets a copy of the name.
std::string RefTypeNameOf(const std::type_info& type) {
  // Demangling is slow and a broken column reports on every row: remember each type's name.
  static std::unordered_map<std::type_index, std::string> names;
  auto it = names.find(type);
  if (it == names.end()) it = names.emplace(type, eng::SimpleTypeName(type)).first;
  return it->second;
}

namespace {

// Checks the form only, not the range. It runs after a failed parse to tell an overflow from
// malformed text: "3000000000" passes, "12a" does not.
bool IsIntegerText(std::string_view s) {
  s = refparse::Trim(s);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Grammar of a float without its range: parsing it as a double of unlimited range would succeed.
bool IsFloatText(std::string_view s) {
  s = refparse::Trim(s);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  // Digits on both sides of the point share one count, so "5." and ".5" pass while "." fails.
  size_t i = 0, digits = 0;
  auto isDigit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  while (isDigit(i)) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent mark needs at least one digit after it: "1e5" passes, "1e" and "1e+" do not.
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  // Anything left over after the number, such as a unit, makes the text malformed.
  return i == s.size();
}

std::string TooLargeOrSmall(const char* typeName) {
  // The article follows the type name: "an Int32", but "a Single".
  return std::string("Value was either too large or too small for ") + (typeName[0] == 'I' ? "an " : "a ") + typeName +
         ".";
}

const char* kBadFormat = "Input string was not in a correct format.";

}  // namespace

// Keeps the address of the row, not a copy. Overrides call this first, because every getter reads
// through the slot.
void RefBase::LoadByLine(const TableRow& _value, int _line) {
  lineValue = &_value;
  line = _line;
}

// The pointer refers to text inside the row, so it must not be kept after the row is gone.
const std::string* RefBase::FindCell(std::string_view key) {
  if (!lineValue) return nullptr;
  auto it = lineValue->find(key);
  return it == lineValue->end() ? nullptr : &it->second;
}

// Only a missing column is logged. An empty cell, or one that does not parse, gives 0 without a
// message.
int32_t RefBase::GetInt(std::string_view key) const {
  const std::string* cell = FindCell(key);
  if (!cell) {
    LogCellError(key, "");
    return 0;
  }
  int32_t value = 0;
  if (cell->empty() || !refparse::TryParseInt32(*cell, value)) return 0;
  return value;
}

float RefBase::GetFloat(std::string_view key) const {
  const std::string* cell = FindCell(key);
  if (!cell) {
    LogCellError(key, "");
    return 0.f;
  }
  float value = 0.f;
  if (cell->empty() || !refparse::TryParseFloat(*cell, value)) return 0.f;
  return value;
}

// Unlike the numeric getters, this also logs a filled cell that does not parse; an empty one is
// quietly false.
bool RefBase::GetBool(std::string_view key) const {
  const std::string* cell = FindCell(key);
  if (!cell) {
    LogCellError(key, "");
    return false;
  }
  if (cell->empty()) return false;
  bool value = false;
  if (!refparse::TryParseBool(*cell, value)) {
    LogCellError(key, *cell);
    return false;
  }
  return value;
}

// The cell comes back as stored; an empty one is valid and logs nothing.
std::string RefBase::GetString(std::string_view key) const {
  const std::string* cell = FindCell(key);
  if (!cell) {
    LogCellError(key, "");
    return std::string();
  }
  return *cell;
}

std::string RefBase::GetOptionalString(std::string_view key) const {
  const std::string* cell = FindCell(key);
  return cell ? *cell : std::string();
}

// The type name comes from the object's dynamic type, so the message names the derived record and
// the line stored by LoadByLine.
void RefBase::LogCellError(std::string_view key, std::string_view text) const {
  LogError("表\"" + FullTypeName() + "\"：第" + std::to_string(line) + "行第" + std::string(key) +
           "列数据填写错误: " + std::string(text));
}

// Static, so it knows neither the table nor the line; it names just the field, the enumeration and
// the rejected text.
void RefBase::LogEnumError(std::string_view field, std::string_view typeName, std::string_view text) {
  LogError("字段名" + std::string(field) + ":填写错误 " + std::string(typeName) + "枚举不存在" + std::string(text) +
           "这个值, 将返回一个默认值");
}

void RefBase::LogError(const std::string& line) { eng::Log::Error(line); }

void RefBase::LogParseFailure(std::string_view typeName, std::string_view text, const std::string& failure) {
  LogError("ParseValue type:" + std::string(typeName) + ", value:" + std::string(text) + ", failed: " + failure);
}

std::vector<std::string_view> RefBase::SplitText(std::string_view text, char separator) {
  return refparse::Split(text, separator);
}

std::string_view RefBase::TrimText(std::string_view text) { return refparse::Trim(text); }

bool RefBase::ParseScalar(std::string_view text, float& out) {
  // A plain "0" is by far the most common cell; it needs no parse.
  if (text == "0") {
    out = 0.f;
    return true;
  }
  return refparse::TryParseFloat(text, out);
}
// The type of `out` selects the overload, which lets ParseValue use one call for all scalar types.
bool RefBase::ParseScalar(std::string_view text, int32_t& out) { return refparse::TryParseInt32(text, out); }
bool RefBase::ParseScalar(std::string_view text, bool& out) { return refparse::TryParseBool(text, out); }
bool RefBase::ParseScalar(std::string_view text, int64_t& out) { return refparse::TryParseInt64(text, out); }

// The first argument only selects the overload and its value is ignored. Call this only after a
// failed parse: well-formed text is then taken to be out of range, as with "1e999".
std::string RefBase::ScalarFailure(float, std::string_view text) {
  return IsFloatText(text) ? TooLargeOrSmall("Single") : kBadFormat;
}
std::string RefBase::ScalarFailure(int32_t, std::string_view text) {
  return IsIntegerText(text) ? TooLargeOrSmall("Int32") : kBadFormat;
}
std::string RefBase::ScalarFailure(bool, std::string_view text) {
  return "String '" + std::string(text) + "' was not recognized as a valid Boolean.";
}
std::string RefBase::ScalarFailure(int64_t, std::string_view text) {
  return IsIntegerText(text) ? TooLargeOrSmall("Int64") : kBadFormat;
}
