#pragma once
// What the parts of the renderer share: the screen polygon they pass along and the limits.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace eng::render {

inline constexpr int kMaxPoly = 16;
// Cached pictures not drawn for this many frames are released.
inline constexpr int64_t kEvictFrames = 180;

struct ScreenPoly {
  int count = 0;
  Vec2 p[kMaxPoly];
  Vec2 uv[kMaxPoly];
};

inline Color32 ToColor32(const Color& c) { return c.ToColor32(); }

// Sutherland-Hodgman against one screen edge: keep s*(p[axis]) <= s*limit.
void ClipScreenEdge(ScreenPoly& poly, int axis, float limit, bool keepLess);

}  // namespace eng::render
