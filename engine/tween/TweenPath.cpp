/*
 * Turns a list of points into a curve that can be walked by distance. The constructor measures the
 * curve once into a table of ascending distances paired with curve parameters. PointAt searches
 * that table, refines the parameter and evaluates the curve there. The table is not rebuilt later,
 * so it relies on the points and type staying as constructed.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace eng {

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, int subdivisionsPerSegment)
    : points_(std::move(points)), type_(type) {
  if (points_.empty()) return;
  const int segments = SegmentCount();
  const int sub = type_ == PathType::Linear ? 1 : std::max(1, subdivisionsPerSegment);
  // One entry per step plus the start: 4 points at 10 subdivisions give 3 * 10 + 1 = 31. A single
  // point leaves only the start entry, hence length 0.
  samples_.reserve(static_cast<size_t>(segments * sub + 1));
  samples_.push_back({0.f, 0.f});
  Vec3 prev = points_.front();
  for (int seg = 0; seg < segments; ++seg) {
    for (int k = 1; k <= sub; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(sub);
      Vec3 p = Evaluate(seg, u);
      samples_.push_back({samples_.back().distance + Distance(prev, p), static_cast<float>(seg) + u});
      prev = p;
    }
  }
}

Vec3 TweenPath::Control(int index) const {
  const int n = static_cast<int>(points_.size());
  // Past the ends, mirror the neighbour so that the curve leaves and enters the ends naturally.
  if (index < 0) return n > 1 ? points_[0] * 2.f - points_[1] : points_[0];
  // With the last two points at x = 2 and x = 5, the mirrored one lies at 5 * 2 - 2 = 8.
  if (index >= n) return n > 1 ? points_[n - 1] * 2.f - points_[n - 2] : points_[n - 1];
  return points_[static_cast<size_t>(index)];
}

Vec3 TweenPath::Evaluate(int segment, float u) const {
  if (points_.empty()) return Vec3(0.f);
  if (points_.size() == 1) return points_.front();
  segment = std::clamp(segment, 0, SegmentCount() - 1);
  const Vec3& a = points_[static_cast<size_t>(segment)];
  const Vec3& b = points_[static_cast<size_t>(segment) + 1];
  // Returning the points themselves at the ends makes the curve hit them exactly, without rounding
  // error.
  if (u <= 0.f) return a;
  if (u >= 1.f) return b;
  if (type_ == PathType::Linear) return a + (b - a) * u;
  Vec3 p0 = Control(segment - 1), p3 = Control(segment + 2);
  float u2 = u * u, u3 = u2 * u;
  return 0.5f *
         ((2.f * a) + (b - p0) * u + (2.f * p0 - 5.f * a + 4.f * b - p3) * u2 + (3.f * a - p0 - 3.f * b + p3) * u3);
}

Vec3 TweenPath::PointAt(float distance) const {
  if (samples_.empty()) return Vec3(0.f);
  // The negated comparison also sends NaN to the start. Beyond these two returns the distance lies
  // strictly between 0 and the length, so the search below finds an entry that is neither the end
  // nor the first, and the one before it exists.
  if (samples_.size() == 1 || !(distance > 0.f)) return points_.front();
  if (distance >= Length()) return points_.back();
  // First sample at or beyond the distance; the curve parameter is interpolated between it and
  // the previous one, then the curve itself is evaluated (closer than a polyline).
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const Sample& s, float d) { return s.distance < d; });
  const Sample& hi = *it;
  const Sample& lo = *(it - 1);
  float span = hi.distance - lo.distance;
  float f = span > 1e-9f ? (distance - lo.distance) / span : 1.f;
  if (type_ == PathType::Linear) return AtParameter(lo.s + (hi.s - lo.s) * f);
  // The curve's speed varies inside one table step; a finer local walk keeps the pace even.
  constexpr int kFine = 8;
  float acc[kFine + 1];
  acc[0] = 0.f;
  Vec3 prev = AtParameter(lo.s);
  for (int k = 1; k <= kFine; ++k) {
    Vec3 p = AtParameter(lo.s + (hi.s - lo.s) * static_cast<float>(k) / kFine);
    acc[k] = acc[k - 1] + Distance(prev, p);
    prev = p;
  }
  // Example: f = 0.5 and a walked total of 4 give want = 2. If acc[3] = 1.5 and acc[4] = 2.5, then
  // k = 4 and g = 0.5, so s lies (3 + 0.5) / 8 = 0.4375 of the way from lo to hi.
  float want = f * acc[kFine];
  int k = 1;
  while (k < kFine && acc[k] < want) ++k;
  float piece = acc[k] - acc[k - 1];
  float g = piece > 1e-9f ? (want - acc[k - 1]) / piece : 1.f;
  float s = lo.s + (hi.s - lo.s) * (static_cast<float>(k - 1) + g) / kFine;
  return AtParameter(s);
}

Vec3 TweenPath::AtParameter(float s) const {
  // The end of the path has s equal to the segment count: with 3 segments, s = 3 becomes segment 2
  // with u = 1, the last point.
  int seg = std::min(static_cast<int>(std::floor(s)), SegmentCount() - 1);
  return Evaluate(seg, s - static_cast<float>(seg));
}

}  // namespace eng
