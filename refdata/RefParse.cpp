#include "refdata/RefParse.h"

#include <cmath>

#include "engine/text/TextParse.h"

namespace refparse {
namespace {

// Length of the white-space code point that starts at text[i], or 0.
size_t WhiteAt(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  size_t left = text.size() - i;
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (c == 0xC2 && left >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // NEL, no-break space
  if (c == 0xE1 && left >= 3 && b(1) == 0x9A && b(2) == 0x80) return 3;    // ogham space mark
  if (c == 0xE2 && left >= 3) {
    if (b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF)) return 3;
    if (b(1) == 0x81 && b(2) == 0x9F) return 3;  // medium mathematical space
  }
  if (c == 0xE3 && left >= 3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // ideographic space
  return 0;
}

// Length of the white-space code point that ends just before text[end], or 0. The lead bytes
// of the multi-byte spaces never occur inside another code point, so a match is a real one.
size_t WhiteBefore(std::string_view text, size_t end) {
  for (size_t len = 1; len <= 3 && len <= end; ++len)
    if (WhiteAt(text, end - len) == len) return len;
  return 0;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t n = WhiteAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t n = WhiteBefore(text, end);
    if (n == 0 || end - n < begin) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool TryParseInt32(std::string_view text, int32_t& out) { return eng::TryParseInt(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return eng::TryParseInt(text, out); }

bool TryParseFloat(std::string_view text, float& out) {
  // A cell holds a finite number: the words "NaN" and "Infinity" are a data error here.
  float value = 0.f;
  if (!eng::TryParseFloat(text, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// The boolean parse trims the platform's full white-space set, unlike the number parses.
bool TryParseBool(std::string_view text, bool& out) { return eng::TryParseBool(Trim(text), out); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return eng::EqualsIgnoreCase(a, b); }

std::string ToLowerAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace refparse
