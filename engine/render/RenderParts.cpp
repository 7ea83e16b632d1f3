/*
 * Trims a screen polygon against one edge, keeping the matching uv with each corner.
 */
#include "engine/render/RenderParts.h"

namespace eng::render {

void ClipScreenEdge(ScreenPoly& poly, int axis, float limit, bool keepLess) {
  ScreenPoly out;
  for (int i = 0; i < poly.count; ++i) {
    const Vec2& a = poly.p[i];
    const Vec2& b = poly.p[(i + 1) % poly.count];
    float da = keepLess ? limit - a[axis] : a[axis] - limit;
    float db = keepLess ? limit - b[axis] : b[axis] - limit;
    if (da >= 0.f && out.count < kMaxPoly) {
      out.p[out.count] = a;
      out.uv[out.count++] = poly.uv[i];
    }
    if ((da >= 0.f) != (db >= 0.f) && out.count < kMaxPoly) {
      // The signs differ here, so da - db is never zero: da = 3 and db = -1 give t = 0.75 of the
      // way from a to b.
      float t = da / (da - db);
      out.p[out.count] = a + (b - a) * t;
      out.uv[out.count++] = poly.uv[i] + (poly.uv[(i + 1) % poly.count] - poly.uv[i]) * t;
    }
  }
  poly = out;
}

}  // namespace eng::render
