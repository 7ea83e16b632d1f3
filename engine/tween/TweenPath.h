#pragma once
// A path through points, walked at constant speed: the curve is sampled into an arc-length
// table, and a distance along the path maps back to a point on the curve. Catmull-Rom passes
// through every point.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  TweenPath() = default;
  // subdivisionsPerSegment: samples per segment for the length table (Catmull-Rom only; straight
  // segments are measured exactly).
  TweenPath(std::vector<Vec3> points, PathType type, int subdivisionsPerSegment = 10);

  float Length() const { return samples_.empty() ? 0.f : samples_.back().distance; }
  // The point this far along the path (clamped to the ends).
  Vec3 PointAt(float distance) const;
  Vec3 PointAtFraction(float fraction) const { return PointAt(fraction * Length()); }
  // The raw curve: segment i runs from point i to point i + 1 as u goes from 0 to 1.
  Vec3 Evaluate(int segment, float u) const;
  const std::vector<Vec3>& points() const { return points_; }
  int SegmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

 private:
  struct Sample {
    float distance;  // arc length from the start
    float s;         // segment index + local parameter
  };
  Vec3 Control(int index) const;
  Vec3 AtParameter(float s) const;  // segment index + local parameter

  std::vector<Vec3> points_;
  std::vector<Sample> samples_;
  PathType type_ = PathType::Linear;
};

}  // namespace eng
