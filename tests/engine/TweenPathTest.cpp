#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/Tw.h"
#include "engine/tween/TweenPath.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

class TweenPathTest : public fgtest::WorldTest {};

// Uneven legs: a path walked by curve parameter instead of arc length would crawl on the short
// legs and race on the long one.
const std::vector<Vec3> kLegs = {{1, 0, 0}, {1, 0, 10}, {5, 0, 10}, {5, 2, 10}};

TEST(TweenPathCurve, LinearLengthsAreExactAndCatmullRomHitsEveryPoint) {
  std::vector<Vec3> pts = {{0, 0, 0}};
  pts.insert(pts.end(), kLegs.begin(), kLegs.end());
  TweenPath line(pts, PathType::Linear);
  EXPECT_FLOAT_EQ(line.Length(), 1.f + 10.f + 4.f + 2.f);
  EXPECT_EQ(line.PointAt(6.f), Vec3(1, 0, 5));
  EXPECT_EQ(line.PointAt(-1.f), pts.front());
  EXPECT_EQ(line.PointAt(100.f), pts.back());

  TweenPath curve(pts, PathType::CatmullRom, 20);
  EXPECT_GT(curve.Length(), line.Length() - 1e-3f);  // a curve through the points is never shorter
  for (int seg = 0; seg < curve.SegmentCount(); ++seg) {
    EXPECT_EQ(curve.Evaluate(seg, 0.f), pts[static_cast<size_t>(seg)]);
    EXPECT_EQ(curve.Evaluate(seg, 1.f), pts[static_cast<size_t>(seg) + 1]);
  }
  // Equal steps of distance give (nearly) equal chords.
  const int steps = 200;
  float lo = std::numeric_limits<float>::max(), hi = 0.f;
  Vec3 prev = curve.PointAt(0.f);
  for (int i = 1; i <= steps; ++i) {
    Vec3 p = curve.PointAt(curve.Length() * static_cast<float>(i) / steps);
    float d = Distance(prev, p);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    prev = p;
  }
  EXPECT_LT(hi / lo, 1.15f);

  TweenPath single({{2, 2, 2}}, PathType::CatmullRom);
  EXPECT_EQ(single.Length(), 0.f);
  EXPECT_EQ(single.PointAt(1.f), Vec3(2, 2, 2));
}

TEST_F(TweenPathTest, NodeWalksThroughEveryPointAtConstantSpeed) {
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(type == PathType::Linear ? "linear" : "catmull-rom");
    Node* n = scene->CreateNode("walker");
    int done = 0;
    TweenHandle h = Tw::Path(n, kLegs, 2.f, type).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    std::vector<Vec3> trail = {n->position()};
    while (h.IsActive() && trail.size() < 1000) {
      StepFrames(1);
      trail.push_back(n->position());
    }
    EXPECT_EQ(trail.size(), 121u);  // two seconds of frames
    EXPECT_EQ(done, 1);
    EXPECT_EQ(trail.back(), kLegs.back());
    // Equal time, equal distance along the path: apart from the few frames that cut a corner,
    // every frame covers the same chord.
    float pathLength = TweenPath(
                           [&] {
                             std::vector<Vec3> all = {Vec3(0.f)};
                             all.insert(all.end(), kLegs.begin(), kLegs.end());
                             return all;
                           }(),
                           type)
                           .Length();
    float expectStep = pathLength / 120.f, hi = 0.f;
    int even = 0;
    for (size_t i = 1; i < trail.size(); ++i) {
      float d = Distance(trail[i - 1], trail[i]);
      hi = std::max(hi, d);
      if (std::fabs(d - expectStep) < expectStep * 0.03f) ++even;
    }
    EXPECT_GE(even, 108) << "of 120 frames";
    EXPECT_LT(hi, expectStep * 1.02f);
    for (const Vec3& p : kLegs) {
      float closest = std::numeric_limits<float>::max();
      for (const Vec3& q : trail) closest = std::min(closest, Distance(p, q));
      EXPECT_LE(closest, hi * 0.5f + 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
    Node::Destroy(n);
  }
}

TEST_F(TweenPathTest, LocalSpeedBasedPathFacesAhead) {
  Node* parent = scene->CreateNode("EndSum");
  parent->SetPosition({100, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});  // local +Z is world +X
  Node* fig = parent->CreateChild("figure");
  TweenHandle h = Tw::Path(fig, {{0, 0, 4}, {4, 0, 4}}, 2.f, PathType::Linear, 10, true)
                      .SetSpeedBased()
                      .SetEase(Ease::Linear)
                      .SetLookAhead(0.05f);
  StepFrames(30);
  EXPECT_NEAR(h.Duration(), 4.f, 1e-4f);  // 8 units at 2 per second
  EXPECT_NEAR(fig->localPosition().z, 1.f, 1e-3f);
  EXPECT_NEAR(fig->forward().x, 1.f, 1e-3f);  // walking along local +Z: world +X
  StepFrames(150);                            // 3 s in: on the second leg (local +X = world -Z)
  EXPECT_NEAR(fig->forward().z, -1.f, 1e-3f);
  StepFrames(60);
  EXPECT_FALSE(h.IsActive());
  EXPECT_NEAR(Distance(fig->localPosition(), Vec3(4, 0, 4)), 0.f, 1e-5f);
  EXPECT_NEAR(fig->forward().z, -1.f, 1e-3f);  // still facing the way it came in
  EXPECT_NEAR(fig->position().x, 104.f, 1e-3f);

  // Look-ahead is for paths only.
  Tw::MoveX(fig, 1.f, 1.f).SetLookAhead(0.1f);
  EXPECT_TRUE(log->ContainsPart("only path tweens"));
}

}  // namespace
