/*
 * Draws anti-aliased shapes into an RGBA8 buffer. Rectangles become rounded boxes, circles and
 * rings become arcs, and lines become polygons; each of these three ends as a coverage function
 * that Raster samples and hands to Blend. Pixel access outside the image is ignored, so shapes may
 * hang over the edges. Raster raises the version once for a whole shape, not for each pixel.
 */
#include "engine/render/PixelImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {
std::atomic<uint64_t> g_nextImageId{1};
constexpr float kPi = 3.14159265358979323846f;

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Coverage of a pixel by a shape whose signed distance (negative inside) at its centre is d.
float CoverageFromDistance(float d) { return Clamp01(0.5f - d); }

// The box is shrunk by r, the distance to that smaller box is taken, and r is subtracted again,
// which rounds the corners. With hw = hh = 5 and r = 2, the centre gives -3 - 2 = -5, and the
// square corner gives sqrt(8) - 2 = 0.83, which is outside.
float SdRoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(px - cx) - (hw - r);
  float qy = std::fabs(py - cy) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
}  // namespace

PixelImage::PixelImage(int width, int height, Color32 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4),
      id_(g_nextImageId++) {
  Fill(fill);
}

PixelImage::PixelImage(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), id_(g_nextImageId++) {
  // Short input is padded with zeros and long input cut, so that the index arithmetic in Get and
  // Set stays inside the buffer.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

Color32 PixelImage::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

void PixelImage::Blend(int x, int y, Color32 c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = (c.a / 255.f) * Clamp01(coverage);
  if (sa <= 0.f) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  float da = p[3] / 255.f;
  // The colours are not premultiplied, so they are weighted by alpha and divided by the result.
  // Half-opaque c over a half-opaque pixel gives oa = 0.75, with c counting 0.5 / 0.75 = 2/3 and
  // the old colour 1/3.
  float oa = sa + da * (1.f - sa);
  auto mix = [&](uint8_t s, uint8_t d) {
    if (oa <= 0.f) return uint8_t(0);
    float v = (s * sa + d * da * (1.f - sa)) / oa;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
  };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  p[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
}

void PixelImage::Fill(Color32 c) {
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  ++version_;
}

// The bounds are inclusive and are cut to the image first, so a shape entirely outside leaves the
// loops empty. Coverage is asked at pixel centres, hence the + 0.5.
template <class Coverage>
void PixelImage::Raster(int x0, int y0, int x1, int y1, Color32 c, Coverage&& coverage) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float cov = coverage(x + 0.5f, y + 0.5f);
      if (cov > 0.f) Blend(x, y, c, cov);
    }
  ++version_;
}

void PixelImage::FillRect(float x, float y, float w, float h, Color32 c) { FillRoundedRect(x, y, w, h, 0.f, c); }

void PixelImage::FillRoundedRect(float x, float y, float w, float h, float radius, Color32 c) {
  if (w <= 0.f || h <= 0.f) return;
  float hw = w * 0.5f, hh = h * 0.5f;
  // A radius above half the shorter side would turn the shrunken box inside out. A 10 x 4 box gets
  // at most 2, which makes a capsule.
  float r = std::clamp(radius, 0.f, std::min(hw, hh));
  float cx = x + hw, cy = y + hh;
  Raster(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(x + w)),
         static_cast<int>(std::ceil(y + h)), c,
         [&](float px, float py) { return CoverageFromDistance(SdRoundedBox(px, py, cx, cy, hw, hh, r)); });
}

// An inner radius of 0 switches off the hole test in FilledArc.
void PixelImage::FillCircle(float cx, float cy, float radius, Color32 c) { Ring(cx, cy, radius, 0.f, c); }

void PixelImage::Ring(float cx, float cy, float outerRadius, float innerRadius, Color32 c) {
  FilledArc(cx, cy, outerRadius, innerRadius, 0.f, 360.f, c);
}

void PixelImage::FilledArc(float cx, float cy, float outerRadius, float innerRadius, float startDeg, float sweepDeg,
                           Color32 c) {
  if (outerRadius <= 0.f || sweepDeg == 0.f) return;
  // A negative sweep is the same wedge entered from its other end: start 30 with sweep -90 becomes
  // start -60, wrapped to 300, with sweep 90.
  float sweep = std::clamp(std::fabs(sweepDeg), 0.f, 360.f);
  // Normalise to a clockwise sweep from start.
  float start = sweepDeg < 0.f ? startDeg + sweepDeg : startDeg;
  start = std::fmod(start, 360.f);
  if (start < 0.f) start += 360.f;
  bool full = sweep >= 360.f;
  // The extra pixel on each side leaves room for the smoothed rim.
  int x0 = static_cast<int>(std::floor(cx - outerRadius - 1)), x1 = static_cast<int>(std::ceil(cx + outerRadius + 1));
  int y0 = static_cast<int>(std::floor(cy - outerRadius - 1)), y1 = static_cast<int>(std::ceil(cy + outerRadius + 1));
  auto inWedge = [&](float dx, float dy) {
    float ang = std::atan2(dx, -dy) * 180.f / kPi;  // 0 = up, clockwise
    if (ang < 0.f) ang += 360.f;
    // Measured from start, so a wedge may pass through 0: with start 300, an angle of 10 gives
    // -290, wrapped to 70.
    float rel = ang - start;
    if (rel < 0.f) rel += 360.f;
    return rel <= sweep;
  };
  Raster(x0, y0, x1, y1, c, [&](float px, float py) {
    float dx = px - cx, dy = py - cy;
    float dist = std::sqrt(dx * dx + dy * dy);
    float d = dist - outerRadius;
    // The larger of the two distances keeps only what is inside the outer circle and outside the
    // inner one.
    if (innerRadius > 0.f) d = std::max(d, innerRadius - dist);
    float cov = CoverageFromDistance(d);
    if (cov <= 0.f || full) return cov;
    // The straight edges are smoothed by 4x4 supersampling of the wedge test.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx)
        if (inWedge(dx - 0.5f + (sx + 0.5f) / 4.f, dy - 0.5f + (sy + 0.5f) / 4.f)) ++hits;
    return cov * (hits / 16.f);
  });
}

void PixelImage::FillPolygon(const std::vector<float>& xy, Color32 c) {
  // An odd trailing number is ignored, and fewer than three points draw nothing.
  size_t n = xy.size() / 2;
  if (n < 3) return;
  float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
  for (size_t i = 0; i < n; ++i) {
    minX = std::min(minX, xy[2 * i]);
    maxX = std::max(maxX, xy[2 * i]);
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  auto inside = [&](float px, float py) {
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      // A ray to the right flips the state at each edge it crosses. The test takes one end of an
      // edge and not the other, so a shared corner is not counted twice; horizontal edges fail it,
      // which avoids dividing by zero.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  // 4x4 supersampling keeps edges smooth for any polygon.
  Raster(static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(maxX)),
         static_cast<int>(std::ceil(maxY)), c, [&](float px, float py) {
           int hits = 0;
           for (int sy = 0; sy < 4; ++sy)
             for (int sx = 0; sx < 4; ++sx)
               if (inside(px - 0.5f + (sx + 0.5f) / 4.f, py - 0.5f + (sy + 0.5f) / 4.f)) ++hits;
           return hits / 16.f;
         });
}

void PixelImage::Line(float x0, float y0, float x1, float y1, float width, Color32 c) {
  float dx = x1 - x0, dy = y1 - y0;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.f || width <= 0.f) return;
  // Half the width, at right angles to the line. From (0,0) to (10,0) with width 2 the offset is
  // (0,1), giving corners (0,1), (10,1), (10,-1) and (0,-1).
  float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
  FillPolygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
}

}  // namespace eng
