/*
 * Builds rectangles and nine-slice grids as convex polygons and cuts them with half-planes. Quad
 * and Sliced append to the caller's list; ApplyFill then trims that list in place, so it has to
 * run after them and with the same rectangle. The cuts interpolate texture coordinates along with
 * positions, so a partly filled picture is cropped and not squeezed. Positions have y up, while v
 * runs down.
 */
#include "engine/render/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979323846f;

MeshPolygon RectPoly(float x0, float y0, float x1, float y1, float u0, float vBottom, float u1, float vTop) {
  MeshPolygon p;
  p.v = {{{x0, y0}, {u0, vBottom}}, {{x0, y1}, {u0, vTop}}, {{x1, y1}, {u1, vTop}}, {{x1, y0}, {u1, vBottom}}};
  return p;
}

// Walks the edges once, keeping corners with a signed distance of at least 0 and adding a point
// wherever an edge changes side. It relies on the polygon being convex, which the result then is
// too.
void ClipOne(MeshPolygon& poly, Vec2 n, float d) {
  std::vector<MeshVertex> out;
  size_t count = poly.v.size();
  if (count == 0) return;
  out.reserve(count + 2);
  for (size_t i = 0; i < count; ++i) {
    const MeshVertex& a = poly.v[i];
    const MeshVertex& b = poly.v[(i + 1) % count];
    float da = glm::dot(n, a.pos) + d, db = glm::dot(n, b.pos) + d;
    if (da >= 0.f) out.push_back(a);
    if ((da >= 0.f) != (db >= 0.f)) {
      // The signs differ here, so the divisor is never 0: distances 3 and -1 give t = 0.75, three
      // quarters of the way to b.
      float t = da / (da - db);
      out.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
    }
  }
  // Drop repeated points: they make zero-area triangles, which some rasterisers mis-handle.
  std::vector<MeshVertex> clean;
  clean.reserve(out.size());
  for (auto& v : out)
    if (clean.empty() || glm::length(v.pos - clean.back().pos) > 1e-4f) clean.push_back(v);
  while (clean.size() > 1 && glm::length(clean.front().pos - clean.back().pos) <= 1e-4f) clean.pop_back();
  poly.v = std::move(clean);
}

// Shoelace sum; the absolute value is needed because RectPoly's corner order makes it negative.
float Area(const MeshPolygon& p) {
  float a = 0.f;
  for (size_t i = 0; i < p.v.size(); ++i) {
    const Vec2& u = p.v[i].pos;
    const Vec2& w = p.v[(i + 1) % p.v.size()].pos;
    a += u.x * w.y - w.x * u.y;
  }
  return std::fabs(a) * 0.5f;
}
}  // namespace

void UiMesh::Quad(const Rect& r, Vec4 uv, std::vector<MeshPolygon>& out) {
  out.push_back(RectPoly(r.x, r.y, r.xMax(), r.yMax(), uv.x, uv.w, uv.z, uv.y));
}

void UiMesh::Sliced(const Rect& r, Vec4 b, Vec4 uv, Vec4 ub, std::vector<MeshPolygon>& out, bool solidCenter) {
  // Shrink borders that do not fit.
  float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0.f ? r.width / (b.x + b.z) : 1.f;
  float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0.f ? r.height / (b.y + b.w) : 1.f;
  // Left and right borders of 30 in a width of 40 scale by 2/3 to 20 each, leaving no middle. The
  // uv borders are not scaled, so a corner still shows its whole picture, only smaller.
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
  float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
  float us[4] = {uv.x, uv.x + ub.x, uv.z - ub.z, uv.z};
  // v runs downward in the texture: the bottom row of slices has the largest v.
  float vs[4] = {uv.w, uv.w - ub.y, uv.y + ub.w, uv.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 1e-6f || ys[j + 1] - ys[j] <= 1e-6f) continue;
      out.push_back(RectPoly(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]));
      out.back().solid = solidCenter && i == 1 && j == 1;
    }
}

void UiMesh::ClipHalfPlane(std::vector<MeshPolygon>& polys, Vec2 n, float d) {
  for (auto& p : polys) ClipOne(p, n, d);
  polys.erase(std::remove_if(polys.begin(), polys.end(),
                             [](const MeshPolygon& p) { return p.v.size() < 3 || Area(p) < 1e-6f; }),
              polys.end());
}

void UiMesh::ApplyFill(const Image& img, const Rect& r, std::vector<MeshPolygon>& polys) {
  if (img.type != ImageType::Filled) return;
  float f = img.fillAmount();
  if (f >= 1.f) return;
  if (f <= 0.f) {
    polys.clear();
    return;
  }
  switch (img.fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side: with x = 0, width 100 and f = 0.25 this keeps x >= 75,
      // otherwise x <= 25.
      if (img.fillOrigin == 1)
        ClipHalfPlane(polys, Vec2(1, 0), -(r.xMax() - r.width * f));  // x >= xMax - w f
      else
        ClipHalfPlane(polys, Vec2(-1, 0), r.x + r.width * f);  // x <= x0 + w f
      return;
    case FillMethod::Vertical:
      if (img.fillOrigin == 1)
        ClipHalfPlane(polys, Vec2(0, 1), -(r.yMax() - r.height * f));
      else
        ClipHalfPlane(polys, Vec2(0, -1), r.y + r.height * f);
      return;
    case FillMethod::Radial360: {
      // Start direction by origin: bottom, right, top, left (angles in the y-up plane).
      static const float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
      float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
      float dir = img.fillClockwise ? -1.f : 1.f;
      Vec2 c = r.center();
      std::vector<MeshPolygon> result;
      float remaining = 360.f * f;
      float a0 = start;
      // Quarter sectors are convex: cut a copy of the mesh to each one.
      while (remaining > 1e-4f) {
        // An amount of 0.6 gives 216 degrees, cut as 90, 90 and 36. A sector over 180 degrees is
        // not the intersection of two half-planes, so the sweep cannot be cut in one go.
        float step = std::min(90.f, remaining);
        float a1 = a0 + dir * step;
        float lo = std::min(a0, a1) * kPi / 180.f, hi = std::max(a0, a1) * kPi / 180.f;
        Vec2 dlo(std::cos(lo), std::sin(lo)), dhi(std::cos(hi), std::sin(hi));
        // Each sector starts from the untouched mesh; cutting polys itself would leave nothing for
        // the next one.
        std::vector<MeshPolygon> part = polys;
        // Counter-clockwise of the low edge: cross(dlo, p - c) >= 0.
        ClipHalfPlane(part, Vec2(-dlo.y, dlo.x), -(-dlo.y * c.x + dlo.x * c.y));
        // Clockwise of the high edge: cross(p - c, dhi) >= 0.
        ClipHalfPlane(part, Vec2(dhi.y, -dhi.x), -(dhi.y * c.x - dhi.x * c.y));
        result.insert(result.end(), part.begin(), part.end());
        remaining -= step;
        a0 = a1;
      }
      polys = std::move(result);
      return;
    }
  }
}

Rect UiMesh::PreserveAspect(const Rect& r, float aspect, Vec2 pivot) {
  if (aspect <= 0.f || r.width <= 0.f || r.height <= 0.f) return r;
  float rectAspect = r.width / r.height;
  Rect out = r;
  // A picture of aspect 2 in a 100 x 100 rectangle becomes 100 x 50, and pivot.y = 0.5 moves it up
  // by 25.
  if (aspect > rectAspect) {
    out.height = r.width / aspect;
    out.y += (r.height - out.height) * pivot.y;
  } else {
    out.width = r.height * aspect;
    out.x += (r.width - out.width) * pivot.x;
  }
  return out;
}

}  // namespace eng
