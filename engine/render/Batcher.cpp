#include "engine/render/Batcher.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

void Batcher::ApplyClip() {
  if (batchClipOn != backendClipOn || (batchClipOn && !(batchClip == backendClip))) {
    backend.SetClip(batchClipOn ? &batchClip : nullptr);
    backendClipOn = batchClipOn;
    backendClip = batchClip;
  }
}

void Batcher::Flush() {
  if (indices.empty()) return;
  ApplyClip();
  backend.DrawTriangles(batchTex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                        static_cast<int>(indices.size()), batchBlend);
  ++stats.drawCalls;
  verts.clear();
  indices.clear();
}

bool Batcher::IsUprightRect(const ScreenPoly& p) {
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = p.p[i];
    const Vec2& b = p.p[(i + 1) % 4];
    if (std::fabs(a.x - b.x) > 1e-3f && std::fabs(a.y - b.y) > 1e-3f) return false;
  }
  return true;
}

void Batcher::PushVertex(Vec2 p, Vec2 uv, Color32 c) {
  Vertex2D v;
  v.x = p.x;
  v.y = p.y;
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
  v.u = uv.x;
  v.v = uv.y;
  verts.push_back(v);
}

bool Batcher::UprightTexture(const ScreenPoly& p) {
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    float dx = p.p[j].x - p.p[i].x, dy = p.p[j].y - p.p[i].y;
    float du = p.uv[j].x - p.uv[i].x, dv = p.uv[j].y - p.uv[i].y;
    if (std::fabs(dx) > 1e-3f && (du * dx < 0.f || std::fabs(dv) > 1e-6f)) return false;
    if (std::fabs(dy) > 1e-3f && (dv * dy < 0.f || std::fabs(du) > 1e-6f)) return false;
  }
  return true;
}

void Batcher::Emit(TextureId tex, const ClipRect* clip, const ScreenPoly& polyIn, const Color32* colors,
                   Color32 color) {
  ScreenPoly poly;
  // Repeated points make zero-area triangles, which the software rasteriser mis-handles.
  Color32 cols[kMaxPoly];
  for (int i = 0; i < polyIn.count; ++i) {
    if (poly.count > 0 && glm::length(polyIn.p[i] - poly.p[poly.count - 1]) < 1e-3f) continue;
    if (colors) cols[poly.count] = colors[i];
    poly.uv[poly.count] = polyIn.uv[i];
    poly.p[poly.count++] = polyIn.p[i];
  }
  while (poly.count > 1 && glm::length(poly.p[0] - poly.p[poly.count - 1]) < 1e-3f) --poly.count;
  if (colors) colors = cols;
  if (poly.count < 3) return;
  // Keep coordinates in a sane range for the rasteriser; skip what is wholly off screen.
  Vec2 mn(1e30f), mx(-1e30f);
  for (int i = 0; i < poly.count; ++i) {
    mn = glm::min(mn, poly.p[i]);
    mx = glm::max(mx, poly.p[i]);
  }
  if (mx.x < 0.f || mx.y < 0.f || mn.x > width || mn.y > height) return;
  float gx0 = -width, gy0 = -height, gx1 = 2.f * width, gy1 = 2.f * height;
  if (mn.x < gx0 || mn.y < gy0 || mx.x > gx1 || mx.y > gy1) {
    colors = nullptr;  // per-vertex colours are not carried through the cut
    ClipScreenEdge(poly, 0, gx0, false);
    if (poly.count >= 3) ClipScreenEdge(poly, 0, gx1, true);
    if (poly.count >= 3) ClipScreenEdge(poly, 1, gy0, false);
    if (poly.count >= 3) ClipScreenEdge(poly, 1, gy1, true);
    if (poly.count < 3) return;
  }
  bool clipOn = clip != nullptr;
  if (clipOn && (clip->w <= 0 || clip->h <= 0)) return;  // clipped away entirely
  // Plain opaque geometry overwrites instead of blending, and plain upright rectangles are
  // filled as such: both far cheaper on the software surface, and the same picture.
  bool plain = tex == 0;
  bool opaque = plain;
  if (colors) {
    for (int i = 0; i < poly.count && opaque; ++i) opaque = colors[i].a == 255;
  } else {
    opaque = opaque && color.a == 255;
  }
  if (plain && !colors && poly.count == 4 && IsUprightRect(poly)) {
    Flush();
    batchClipOn = clipOn;
    if (clipOn) batchClip = *clip;
    ApplyClip();
    int x0 = static_cast<int>(std::lround(std::max(mn.x, 0.f))),
        y0 = static_cast<int>(std::lround(std::max(mn.y, 0.f)));
    int x1 = static_cast<int>(std::lround(std::min(mx.x, width))),
        y1 = static_cast<int>(std::lround(std::min(mx.y, height)));
    if (x1 > x0 && y1 > y0) {
      backend.FillRect(ClipRect{x0, y0, x1 - x0, y1 - y0}, color);
      ++stats.drawCalls;
      stats.triangles += 2;
    }
    return;
  }
  BlendMode blend = opaque ? BlendMode::Opaque : BlendMode::Alpha;
  if (tex != batchTex || blend != batchBlend || clipOn != batchClipOn || (clipOn && !(*clip == batchClip)) ||
      verts.size() > 60000) {
    Flush();
    batchTex = tex;
    batchBlend = blend;
    batchClipOn = clipOn;
    if (clipOn) batchClip = *clip;
  }
  // SDL's software renderer draws a textured quad that is an upright rectangle on screen as a
  // scaled blit, which can mirror but not turn the picture: a label turned by 90 degrees came out
  // mirrored. Such quads, unless their picture is upright, are drawn as a fan around their
  // centre, which the rasteriser maps texel by texel.
  if (tex != 0 && !colors && poly.count == 4 && IsUprightRect(poly) && !UprightTexture(poly)) {
    Vec2 c(0.f), cu(0.f);
    for (int i = 0; i < 4; ++i) {
      c += poly.p[i];
      cu += poly.uv[i];
    }
    c *= 0.25f;
    cu *= 0.25f;
    int start = static_cast<int>(verts.size());
    PushVertex(c, cu, color);
    for (int i = 0; i < 4; ++i) PushVertex(poly.p[i], poly.uv[i], color);
    for (int i = 0; i < 4; ++i) {
      indices.push_back(start);
      indices.push_back(start + 1 + i);
      indices.push_back(start + 1 + (i + 1) % 4);
      ++stats.triangles;
    }
    return;
  }
  int base = static_cast<int>(verts.size());
  // Plain geometry carries no picture coordinates (they are left unset by its makers).
  for (int i = 0; i < poly.count; ++i) PushVertex(poly.p[i], tex ? poly.uv[i] : Vec2(0.f), colors ? colors[i] : color);
  for (int i = 1; i + 1 < poly.count; ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
    ++stats.triangles;
  }
}

}  // namespace eng::render
