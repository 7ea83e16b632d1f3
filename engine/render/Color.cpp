/*
 * Converts colours between 0..1 floats, 8-bit channels and hex text, and reads them from component
 * fields. Parsing goes through TryParseHex, and output through ToColor32, which clamps and rounds.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"

namespace eng {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Clamping first keeps the cast in range; rounding lets a byte survive the trip to float and back.
// 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

bool Color::TryParseHex(std::string_view hex, Color& out) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Six digits leave the last byte at 255, which is opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "7E" gives 7 * 16 + 14 = 126. out is written only after every digit has passed.
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

Color Color::FromHex(std::string_view hex, Color def) {
  Color c;
  return TryParseHex(hex, c) ? c : def;
}

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::string Color::ToHex() const {
  static const char* digits = "0123456789ABCDEF";
  Color32 c = ToColor32();
  std::string s = "#";
  for (uint8_t v : {c.r, c.g, c.b, c.a}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Text is tried first, then numbers. A missing field, bad text or fewer than three numbers gives
// def; a missing fourth number means opaque.
Color ReadColorField(const Fields& fields, std::string_view name, const Color& def) {
  if (!fields.Has(name)) return def;
  std::string s = fields.GetString(name, "");
  if (!s.empty()) return Color::FromHex(s, def);
  std::vector<double> v = fields.GetNumbers(name);
  if (v.size() < 3) return def;
  return Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
               v.size() > 3 ? static_cast<float>(v[3]) : 1.f);
}

}  // namespace eng
