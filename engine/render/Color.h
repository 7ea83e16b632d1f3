#pragma once
// Colours: Color is linear-free RGBA in 0..1 floats (what components store and tween), Color32
// is the 8-bit form the backends draw with.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Fields;

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#RRGGBB" or "#RRGGBBAA" (the leading # is optional); def when the text is not a colour.
  static Color FromHex(std::string_view hex, Color def = White());
  static bool TryParseHex(std::string_view hex, Color& out);
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }

  Color32 ToColor32() const;
  std::string ToHex() const;  // "#RRGGBBAA"
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  bool operator==(const Color&) const = default;
};

Color LerpColor(const Color& a, const Color& b, float t);

// Reads a colour field written either as a hex string or as an array [r, g, b(, a)] of 0..1 numbers.
Color ReadColorField(const Fields& fields, std::string_view name, const Color& def);

}  // namespace eng
