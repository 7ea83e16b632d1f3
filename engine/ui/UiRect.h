#pragma once
// An axis-aligned rectangle in UI units. UI space has y pointing up (anchor (0,0) is the
// bottom-left of the parent, (1,1) its top-right); x, y are the minimum corner.
#include <initializer_list>

#include "engine/core/Math.h"

namespace eng {

struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  static Rect MinMax(Vec2 mn, Vec2 mx) { return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y); }

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  Rect Intersect(const Rect& o) const {
    float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace eng

namespace eng {

// Where content sits inside a rectangle (text alignment, grid alignment).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
inline constexpr std::initializer_list<const char*> kTextAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction from the top (0 upper,
// 0.5 middle, 1 lower).
inline float AnchorFractionX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorFractionFromTop(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

}  // namespace eng
