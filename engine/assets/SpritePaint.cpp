/*
 * Paints a SpriteRecipe into RGBA pixels on the CPU. Each layer's shape becomes a Prepared, which
 * answers how far a point is from the shape's edge, negative inside; PaintLayer turns that
 * distance into soft coverage and composites the layers in order on a float canvas with
 * premultiplied alpha. The shadow is derived from the finished canvas and slid underneath, and
 * only then are the pixels converted to bytes with straight alpha. Distances are in pixels with y
 * pointing down.
 */
#include "engine/assets/SpritePaint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "engine/assets/StrokeFont.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vec2 a) { return std::sqrt(Dot(a, a)); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float bb = Dot(ba, ba);
  // Position of the nearest point along the segment, 0 at a and 1 at b. A segment without length
  // is treated as the point a, which avoids a division by zero. For p (3,4) and a segment from
  // (0,0) to (10,0) h is 0.3 and the distance 4.
  float h = bb > 1e-12f ? Clamp01(Dot(pa, ba) / bb) : 0.f;
  return Len(pa - ba * h);
}

// Signed distance to a simple polygon (negative inside), by the even-odd rule.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  size_t n = v.size();
  // Too few points enclose nothing: the huge distance leaves every pixel unpainted.
  if (n < 3) return 1e9f;
  // d holds squared distances, so a single root at the end is enough.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.f;
  // j trails i by one and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    float ee = Dot(e, e);
    Vec2 b = w - e * (ee > 1e-12f ? Clamp01(Dot(w, e) / ee) : 0.f);
    d = std::min(d, Dot(b, b));
    // Detects whether a ray from p crosses this edge; each crossing flips the sign. One end is
    // compared with >= and the other with <, so a corner shared by two edges is not counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float EllipseDistance(Vec2 q, Vec2 r) {
  // Nearly equal radii are treated as a circle, for which the distance is exact everywhere.
  if (std::fabs(r.x - r.y) < 0.25f) return Len(q) - 0.5f * (r.x + r.y);
  // First-order estimate: exact on the curve, which is all the anti-aliasing needs.
  Vec2 a(q.x / r.x, q.y / r.y);
  Vec2 b(q.x / (r.x * r.x), q.y / (r.y * r.y));
  float k0 = Len(a), k1 = Len(b);
  // At the centre the estimate would divide by zero; the shorter radius is the true depth there.
  if (k1 < 1e-6f) return -std::min(r.x, r.y);
  return k0 * (k0 - 1.f) / k1;
}

float BoxDistance(Vec2 q, Vec2 half, float radius) {
  // A radius cannot exceed half the shorter side, so a larger one gives a pill. With half size
  // (10,5) and radius 8 it becomes 5, and the point (12,0) from the centre is 7 - 5 = 2 pixels
  // outside.
  radius = std::min(radius, std::min(half.x, half.y));
  Vec2 d(std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius);
  Vec2 outside(std::max(d.x, 0.f), std::max(d.y, 0.f));
  return Len(outside) + std::min(std::max(d.x, d.y), 0.f) - radius;
}

using Polyline = std::vector<Vec2>;

// ---------------------------------------------------------------- prepared shapes

struct Frame {
  // The shape's box in pixels before rotation; min is the upper left corner.
  Vec2 min, max, centre, half;
  float cosR = 1.f, sinR = 0.f;
  bool rotated = false;
};

// One shape made ready for sampling. The constructor does the work that is the same for all
// pixels, so that Distance, called per pixel, stays cheap.
class Prepared {
 public:
  Prepared(const ShapeDesc& s, int w, int h) : s_(s) {
    // Boxes are fractions of the sprite: 0.25 of a width of 96 is pixel 24.
    f_.min = Vec2(s.box.x * static_cast<float>(w), s.box.y * static_cast<float>(h));
    f_.max = Vec2(s.box.z * static_cast<float>(w), s.box.w * static_cast<float>(h));
    // Reversed corners are swapped, because the half sizes must not be negative.
    if (f_.max.x < f_.min.x) std::swap(f_.max.x, f_.min.x);
    if (f_.max.y < f_.min.y) std::swap(f_.max.y, f_.min.y);
    f_.centre = (f_.min + f_.max) * 0.5f;
    f_.half = (f_.max - f_.min) * 0.5f;
    if (std::fabs(s.rotate) > 1e-4f) {
      f_.rotated = true;
      float a = -s.rotate * kPi / 180.f;  // rotate the sample point the other way
      f_.cosR = std::cos(a);
      f_.sinR = std::sin(a);
    }
    float minSide = std::min(f_.half.x, f_.half.y) * 2.f;
    // Without a width, strokes take 16% of the box's shorter side: 7.68 pixels for 48.
    width_ = s.width > 0.f ? s.width : std::max(1.f, minSide * 0.16f);
    // Must come last, as it reads the frame and width_ set above.
    Prepare();
  }

  // Signed distance in pixels at a pixel-space point.
  float Distance(Vec2 p) const {
    // The geometry is kept upright; turning the sample back around the centre has the same effect
    // as turning the shape.
    if (f_.rotated) {
      Vec2 q = p - f_.centre;
      p = f_.centre + Vec2(q.x * f_.cosR - q.y * f_.sinR, q.x * f_.sinR + q.y * f_.cosR);
    }
    Vec2 q = p - f_.centre;
    switch (s_.kind) {
      case ShapeKind::Circle: return EllipseDistance(q, f_.half);
      case ShapeKind::Ring: {
        float e = EllipseDistance(q, f_.half);
        // Inside the outer edge and outside a second edge width_ further in. With width_ 8, e = -3
        // gives -3, on the ring; e = -10 gives 2, in the hole.
        return std::max(e, -(e + width_));
      }
      case ShapeKind::Arc: return ArcDistance(q);
      case ShapeKind::Rect: return BoxDistance(q, f_.half, 0.f);
      case ShapeKind::RoundRect: return BoxDistance(q, f_.half, s_.radius);
      case ShapeKind::Gear: return GearDistance(q);
      case ShapeKind::Heart: return HeartDistance(p);
      case ShapeKind::Stroke:
      case ShapeKind::Cross:
      case ShapeKind::Plus:
      case ShapeKind::Chevron:
      case ShapeKind::Text: return StrokesDistance(p);
      // Subtracting the radius grows the polygon outwards and rounds its corners, which is why
      // Bounds adds it.
      default: return PolygonDistance(p, poly_) - s_.radius;
    }
  }

  // Pixel bounds that can be touched, for skipping empty pixels.
  void Bounds(float grow, int w, int h, int& x0, int& y0, int& x1, int& y1) const {
    // Half the diagonal covers the box at any angle.
    float r = f_.rotated ? Len(f_.half) : 0.f;
    Vec2 ext = f_.rotated ? Vec2(r, r) : f_.half;
    // The extra 2 pixels leave room for the soft edge.
    ext += Vec2(grow + s_.radius + 2.f + (IsStroke() ? width_ : 0.f));
    x0 = std::max(0, static_cast<int>(std::floor(f_.centre.x - ext.x)));
    y0 = std::max(0, static_cast<int>(std::floor(f_.centre.y - ext.y)));
    // The upper bounds are exclusive. A shape wholly off the canvas gives an empty range.
    x1 = std::min(w, static_cast<int>(std::ceil(f_.centre.x + ext.x)));
    y1 = std::min(h, static_cast<int>(std::ceil(f_.centre.y + ext.y)));
  }

  const Frame& frame() const { return f_; }

 private:
  bool IsStroke() const {
    return s_.kind == ShapeKind::Stroke || s_.kind == ShapeKind::Cross || s_.kind == ShapeKind::Plus ||
           s_.kind == ShapeKind::Chevron || s_.kind == ShapeKind::Text || s_.kind == ShapeKind::Arc;
  }

  Vec2 Map(Vec2 unit) const { return f_.min + Vec2(unit.x * (f_.max.x - f_.min.x), unit.y * (f_.max.y - f_.min.y)); }

  void MapPoly(std::initializer_list<Vec2> pts) {
    for (auto& p : pts) poly_.push_back(Map(p));
  }

  void AddSegments(const Polyline& line, bool closed) {
    // A single point becomes a segment without length, which is drawn as a round dot.
    if (line.size() == 1) segs_.push_back({line[0], line[0]});
    for (size_t i = 0; i + 1 < line.size(); ++i) segs_.push_back({line[i], line[i + 1]});
    // Two points are already joined, so closing matters only from three on.
    if (closed && line.size() > 2) segs_.push_back({line.back(), line.front()});
  }

  // Builds the polygon or the segments that Distance measures against. Kinds that fall to the
  // default are computed from the frame alone.
  void Prepare() {
    switch (s_.kind) {
      case ShapeKind::Rhombus: MapPoly({{0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.f, 0.5f}}); break;
      case ShapeKind::Gem: MapPoly({{0.24f, 0.f}, {0.76f, 0.f}, {1.f, 0.34f}, {0.5f, 1.f}, {0.f, 0.34f}}); break;
      case ShapeKind::Star: {
        int n = std::max(3, s_.count);
        for (int i = 0; i < 2 * n; ++i) {
          // Outer and inner points alternate, starting at the top: five points give ten corners 36
          // degrees apart. The shift and stretch below put the top tip at -0.945 and the lower
          // tips at about 0.954 of the half height, so the star nearly fills its box.
          float a = (static_cast<float>(i) * kPi / static_cast<float>(n)) - kPi / 2.f;
          float r = (i % 2 == 0) ? 1.f : std::clamp(s_.inner, 0.05f, 1.f);
          // Fit the star to the box: a five-point star is shorter than it is wide.
          poly_.push_back(f_.centre + Vec2(std::cos(a) * f_.half.x * r, (std::sin(a) * r + 0.1f) * f_.half.y * 1.05f));
        }
        break;
      }
      case ShapeKind::Polygon:
        for (auto& p : s_.points) poly_.push_back(Map(p));
        break;
      case ShapeKind::Bolt:
        MapPoly(
            {{0.5f, 0.f}, {0.12f, 0.58f}, {0.44f, 0.58f}, {0.32f, 1.f}, {0.88f, 0.38f}, {0.56f, 0.38f}, {0.8f, 0.f}});
        break;
      case ShapeKind::Arrow:
        MapPoly(
            {{0.f, 0.36f}, {0.52f, 0.36f}, {0.52f, 0.08f}, {1.f, 0.5f}, {0.52f, 0.92f}, {0.52f, 0.64f}, {0.f, 0.64f}});
        break;
      case ShapeKind::Triangle: MapPoly({{0.5f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}); break;
      case ShapeKind::Shield:
        MapPoly({{0.f, 0.14f},
                 {0.5f, 0.f},
                 {1.f, 0.14f},
                 {1.f, 0.5f},
                 {0.86f, 0.76f},
                 {0.5f, 1.f},
                 {0.14f, 0.76f},
                 {0.f, 0.5f}});
        break;
      case ShapeKind::Stroke: {
        Polyline l;
        for (auto& p : s_.points) l.push_back(Map(p));
        AddSegments(l, s_.closed);
        halfStroke_ = width_ * 0.5f;
        break;
      }
      case ShapeKind::Cross: {
        // Half the width, so that the rounded ends do not reach past the box.
        float inset = width_ * 0.5f;
        segs_.push_back({f_.min + Vec2(inset), f_.max - Vec2(inset)});
        segs_.push_back({Vec2(f_.max.x - inset, f_.min.y + inset), Vec2(f_.min.x + inset, f_.max.y - inset)});
        halfStroke_ = width_ * 0.5f;
        break;
      }
      case ShapeKind::Plus: {
        float inset = width_ * 0.5f;
        segs_.push_back({Vec2(f_.min.x + inset, f_.centre.y), Vec2(f_.max.x - inset, f_.centre.y)});
        segs_.push_back({Vec2(f_.centre.x, f_.min.y + inset), Vec2(f_.centre.x, f_.max.y - inset)});
        halfStroke_ = width_ * 0.5f;
        break;
      }
      case ShapeKind::Chevron: {
        float inset = width_ * 0.5f;
        // The arms start 15% of the box width further in, and the tip points right.
        Polyline l = {Vec2(f_.min.x + inset + (f_.max.x - f_.min.x) * 0.15f, f_.min.y + inset),
                      Vec2(f_.max.x - inset, f_.centre.y),
                      Vec2(f_.min.x + inset + (f_.max.x - f_.min.x) * 0.15f, f_.max.y - inset)};
        AddSegments(l, false);
        halfStroke_ = width_ * 0.5f;
        break;
      }
      case ShapeKind::Text: PrepareText(); break;
      default: break;
    }
  }

  void PrepareText() {
    // Lay the glyphs out in font units, then scale the line to fit the box, centred.
    float weight = std::clamp(s_.weight, 0.03f, 0.4f);
    // Glyph lines are centre lines, so the gap includes one stroke weight and 0.14 units stay
    // clear between neighbours.
    float gap = 0.14f + weight;
    std::vector<std::pair<const StrokeGlyph*, float>> placed;
    float x = 0.f;
    for (char c : s_.text) {
      const StrokeGlyph* g = FindStrokeGlyph(c);
      // A character without a glyph takes no space.
      if (!g) continue;
      if (!placed.empty()) x += gap;
      placed.push_back({g, x});
      x += g->width;
    }
    // Without segments StrokesDistance stays huge, so nothing is painted.
    if (placed.empty()) return;
    float lineW = x + weight, lineH = 1.f + weight;
    Vec2 size = f_.max - f_.min;
    // The tighter side decides. A line of 1.0 x 1.2 units in a box of 50 x 54 pixels gets min(50,
    // 45) = 45 pixels per unit.
    float scale = std::min(size.x / lineW, size.y / lineH);
    // Centres the line, then moves in by half a weight, since the strokes reach that far beyond
    // their centre lines.
    Vec2 origin = f_.centre - Vec2(lineW, lineH) * (scale * 0.5f) + Vec2(weight * 0.5f * scale);
    for (auto& [g, gx] : placed)
      for (auto& line : g->lines) {
        Polyline l;
        for (auto& p : line) l.push_back(origin + Vec2((gx + p.x) * scale, p.y * scale));
        AddSegments(l, false);
      }
    halfStroke_ = weight * scale * 0.5f;
  }

  float StrokesDistance(Vec2 p) const {
    float d = 1e9f;
    // The nearest segment counts, so crossing strokes merge into one shape without a visible
    // overlap.
    for (auto& [a, b] : segs_) d = std::min(d, SegmentDistance(p, a, b));
    return d - halfStroke_;
  }

  float ArcDistance(Vec2 q) const {
    float sweep = s_.to - s_.from;
    // Radius of the arc's centre line; its outer edge touches the box.
    float r = std::min(f_.half.x, f_.half.y) - width_ * 0.5f;
    float len = Len(q);
    // A full turn has no ends to round off.
    if (std::fabs(sweep) >= 360.f) return std::fabs(len - r) - width_ * 0.5f;
    // A sweep that runs backwards covers the same arc from its other end.
    float from = sweep >= 0 ? s_.from : s_.to;
    float span = std::fabs(sweep);
    // Angle clockwise from the top, y down.
    float ang = std::atan2(q.x, -q.y) * 180.f / kPi;
    float rel = std::fmod(ang - from, 360.f);
    // Brings the angle into 0 to 360 past the start, so arcs may cross the top. From 300 to 420
    // the span is 120; a point at 30 degrees gives -270, then 90, and lies on the arc.
    if (rel < 0) rel += 360.f;
    if (rel <= span) return std::fabs(len - r) - width_ * 0.5f;
    auto end = [&](float deg) {
      float a = deg * kPi / 180.f;
      return Vec2(std::sin(a) * r, -std::cos(a) * r);
    };
    // Beyond the span the nearer end point counts, which gives round caps.
    float d = std::min(Len(q - end(from)), Len(q - end(from + span)));
    return d - width_ * 0.5f;
  }

  float GearDistance(Vec2 q) const {
    float R = std::min(f_.half.x, f_.half.y);
    float depth = std::clamp(s_.inner, 0.05f, 0.6f) * R;
    int n = std::max(3, s_.count);
    float ang = std::atan2(q.y, q.x);
    float t = ang / (2.f * kPi) * static_cast<float>(n);
    // Position within one tooth's period, 0 to 1. With 8 teeth a period is 45 degrees, and the
    // first tooth is centred on the right.
    t -= std::floor(t);
    float u = std::fabs(t - 0.5f) * 2.f;  // 0 at a gap's centre, 1 at a tooth's centre
    // Below u = 0.35 the outline is at the foot of the gap, above 0.55 at the tooth's tip; between
    // them runs the flank, halfway up at 0.45.
    float profile = Clamp01((u - 0.35f) / 0.2f);
    float radius = R - depth + depth * profile;
    // The flanks are steep: scale the radial error down so that edges stay soft but not blurry.
    return (Len(q) - radius) * 0.8f;
  }

  float HeartDistance(Vec2 p) const {
    // The classic heart spans 1.207 x 1.104 units with its tip at the origin, y up.
    float scale = std::min((f_.max.x - f_.min.x) / 1.207f, (f_.max.y - f_.min.y) / 1.104f);
    float bottom = f_.centre.y + 1.104f * scale * 0.5f;
    Vec2 h((p.x - f_.centre.x) / scale, (bottom - p.y) / scale);
    // The heart is symmetric, so only its right half is computed.
    h.x = std::fabs(h.x);
    float d;
    // Above the line x + y = 1 the nearest edge is the round lobe, a circle of radius 0.354 around
    // (0.25, 0.75). Elsewhere it is either the notch at (0, 1) or the straight side x = y, and a
    // point is outside when x is greater than y.
    if (h.y + h.x > 1.f) {
      d = Len(h - Vec2(0.25f, 0.75f)) - std::sqrt(2.f) / 4.f;
    } else {
      float m = 0.5f * std::max(h.x + h.y, 0.f);
      float a = Dot(h - Vec2(0.f, 1.f), h - Vec2(0.f, 1.f));
      float b = Dot(h - Vec2(m), h - Vec2(m));
      d = std::sqrt(std::min(a, b)) * (h.x - h.y > 0 ? 1.f : -1.f);
    }
    // Back from heart units to pixels, as the coverage step expects.
    return d * scale;
  }

  ShapeDesc s_;
  Frame f_;
  float width_ = 1.f;
  float halfStroke_ = 0.5f;
  std::vector<Vec2> poly_;
  std::vector<std::pair<Vec2, Vec2>> segs_;
};

// Colour already multiplied by its alpha, so that layers can be composited by simple sums.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

// Lays src over dst. White at half alpha over opaque black gives 0.5 + 0 * 0.5 = 0.5 per channel
// and an alpha of 0.5 + 1 * 0.5 = 1.
void Over(Premul& dst, const Premul& src) {
  float k = 1.f - src.a;
  dst.r = src.r + dst.r * k;
  dst.g = src.g + dst.g * k;
  dst.b = src.b + dst.b * k;
  dst.a = src.a + dst.a * k;
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void PaintLayer(const LayerDesc& layer, int w, int h, std::vector<Premul>& canvas) {
  Prepared shape(layer.shape, w, h);
  std::unique_ptr<Prepared> clip;
  if (layer.clip) clip = std::make_unique<Prepared>(*layer.clip, w, h);
  float ow = layer.outline ? std::max(0.f, layer.outlineWidth) : 0.f;
  // An outside outline pushes the outer edge out by its width; an inside one keeps the edge and
  // takes its room from the fill.
  float grow = layer.outlineOutside ? ow : 0.f;
  int x0, y0, x1, y1;
  shape.Bounds(grow, w, h, x0, y0, x1, y1);
  const Frame& fr = shape.frame();
  // The gradient runs down the unrotated box; the minimum avoids dividing by zero for a flat one.
  float gy0 = fr.min.y, gspan = std::max(1e-3f, fr.max.y - fr.min.y);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Pixels are sampled at their centres.
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float d = shape.Distance(p) - grow;
      // Coverage falls from 1 to 0 over the one pixel around the edge: d = -0.5 gives 1, 0 gives
      // 0.5, 0.5 gives 0.
      float outer = Clamp01(0.5f - d);
      if (outer <= 0.f) continue;
      float mask = layer.opacity;
      if (clip) mask *= Clamp01(0.5f - clip->Distance(p));
      if (mask <= 0.f) continue;
      Rgba fill = layer.color2 ? Mix(layer.color, *layer.color2, Clamp01((p.y - gy0) / gspan)) : layer.color;
      Premul src;
      if (ow > 0.f) {
        // The fill's edge lies ow inside the outer one, and the coverage between them belongs to
        // the outline. Splitting one total this way leaves no seam where they meet.
        float inner = Clamp01(0.5f - (d + ow));
        float edge = outer - inner;
        const Rgba& o = *layer.outline;
        src.a = fill.a * inner + o.a * edge;
        src.r = fill.r * fill.a * inner + o.r * o.a * edge;
        src.g = fill.g * fill.a * inner + o.g * o.a * edge;
        src.b = fill.b * fill.a * inner + o.b * o.a * edge;
      } else {
        src.a = fill.a * outer;
        src.r = fill.r * src.a;
        src.g = fill.g * src.a;
        src.b = fill.b * src.a;
      }
      src.r *= mask;
      src.g *= mask;
      src.b *= mask;
      src.a *= mask;
      Over(canvas[static_cast<size_t>(y) * w + x], src);
    }
  }
}

// Works from the alpha of the canvas, so it must run after all layers; they cast one common
// shadow.
void AddShadow(const ShadowDesc& sh, int w, int h, std::vector<Premul>& canvas) {
  std::vector<float> alpha(canvas.size(), 0.f);
  int dx = static_cast<int>(std::lround(sh.offset.x)), dy = static_cast<int>(std::lround(sh.offset.y));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each pixel looks back by the offset; what would come from outside the canvas stays clear.
      int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h)
        alpha[static_cast<size_t>(y) * w + x] = canvas[static_cast<size_t>(sy) * w + sx].a;
    }
  // Separable box blur.
  int r = std::max(0, sh.blur);
  if (r > 0) {
    std::vector<float> tmp(alpha.size());
    // First along x, then along y. This equals a square blur but needs 2 * (2r + 1) samples per
    // pixel instead of (2r + 1) squared.
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float sum = 0.f;
          int cnt = 0;
          for (int k = -r; k <= r; ++k) {
            int xx = pass == 0 ? x + k : x, yy = pass == 0 ? y : y + k;
            // Samples off the canvas are left out of the average. The pixel itself always counts,
            // so cnt is at least 1.
            if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
            sum += alpha[static_cast<size_t>(yy) * w + xx];
            ++cnt;
          }
          tmp[static_cast<size_t>(y) * w + x] = sum / static_cast<float>(cnt);
        }
      alpha.swap(tmp);
    }
  }
  for (size_t i = 0; i < canvas.size(); ++i) {
    float a = alpha[i] * sh.color.a;
    Premul shadow{sh.color.r * a, sh.color.g * a, sh.color.b * a, a};
    // Copied before the shadow takes its place, then laid back over it.
    Premul top = canvas[i];
    canvas[i] = shadow;
    Over(canvas[i], top);
  }
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

}  // namespace

std::optional<Rgba> ParseHexColor(std::string_view t) {
  if (t.empty() || t[0] != '#') return std::nullopt;
  t.remove_prefix(1);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha starts opaque and changes only when the text has a fourth component.
  std::array<int, 4> v{0, 0, 0, 255};
  if (t.size() == 3 || t.size() == 4) {
    for (size_t i = 0; i < t.size(); ++i) {
      int h = hex(t[i]);
      if (h < 0) return std::nullopt;
      // One digit stands for itself doubled: "#F80" gives 255, 136 and 0, the same as "#FF8800".
      v[i] = h * 17;
    }
  } else if (t.size() == 6 || t.size() == 8) {
    for (size_t i = 0; i < t.size() / 2; ++i) {
      int hi = hex(t[2 * i]), lo = hex(t[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      v[i] = hi * 16 + lo;
    }
  } else {
    return std::nullopt;
  }
  return Rgba{v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
}

namespace {
// The single table for both directions. Names match exactly, including case; a kind missing here
// cannot be named in a recipe.
const std::pair<const char*, ShapeKind> kShapeNames[] = {
    {"circle", ShapeKind::Circle},     {"ring", ShapeKind::Ring},           {"arc", ShapeKind::Arc},
    {"rect", ShapeKind::Rect},         {"roundrect", ShapeKind::RoundRect}, {"rhombus", ShapeKind::Rhombus},
    {"gem", ShapeKind::Gem},           {"star", ShapeKind::Star},           {"polygon", ShapeKind::Polygon},
    {"stroke", ShapeKind::Stroke},     {"bolt", ShapeKind::Bolt},           {"cross", ShapeKind::Cross},
    {"plus", ShapeKind::Plus},         {"arrow", ShapeKind::Arrow},         {"chevron", ShapeKind::Chevron},
    {"triangle", ShapeKind::Triangle}, {"gear", ShapeKind::Gear},           {"shield", ShapeKind::Shield},
    {"heart", ShapeKind::Heart},       {"text", ShapeKind::Text},
};
}  // namespace

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
  for (auto& [n, k] : kShapeNames)
    if (name == n) return k;
  return std::nullopt;
}

const char* ShapeKindName(ShapeKind kind) {
  for (auto& [n, k] : kShapeNames)
    if (k == kind) return n;
  return "?";
}

bool StrokeFontHas(char c) { return FindStrokeGlyph(c) != nullptr; }

AtlasSprite PaintSprite(const SpriteRecipe& recipe) {
  AtlasSprite out;
  // Limits the canvas for any caller, independent of the check in the recipe reader.
  int w = std::clamp(recipe.width, 1, 4096), h = std::clamp(recipe.height, 1, 4096);
  std::vector<Premul> canvas(static_cast<size_t>(w) * h);
  for (auto& layer : recipe.layers) PaintLayer(layer, w, h, canvas);
  if (recipe.shadow) AddShadow(*recipe.shadow, w, h, canvas);
  out.width = w;
  out.height = h;
  out.border = recipe.border;
  out.pixels.resize(canvas.size() * 4);
  for (size_t i = 0; i < canvas.size(); ++i) {
    const Premul& c = canvas[i];
    // Divides the alpha back out, as the result holds straight colour: 0.25 at alpha 0.5 is stored
    // as 128 with alpha 128. Clear pixels become zero instead of dividing by nearly nothing.
    float inv = c.a > 1e-6f ? 1.f / c.a : 0.f;
    out.pixels[i * 4 + 0] = ToByte(c.r * inv);
    out.pixels[i * 4 + 1] = ToByte(c.g * inv);
    out.pixels[i * 4 + 2] = ToByte(c.b * inv);
    out.pixels[i * 4 + 3] = ToByte(c.a);
  }
  return out;
}

}  // namespace eng
