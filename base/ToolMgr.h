#pragma once
// Small helpers: random picks, duration texts, interpolation and rotation about a point.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Math.h"

class ToolMgr : public Singleton<ToolMgr> {
 public:
  // Uniform random integer from min to max, both included.
  static int RangeWithMax(int min, int max);
  // Random integer in [min, max).
  static int Range(int min, int max);
  // A random value in [0, 1] at least 0.5.
  static bool RangeTrueOrFalse();
  // list[0]..list[1] inclusive; list[0] for one element; 0 with an error for none.
  static int RandomRange(const std::vector<int>& list);
  // Weighted pick: a random integer in [0, total) chooses the first element whose running sum exceeds it.
  static int RandomWithWeight(const std::vector<int>& list, const std::vector<int>& weightList);
  // "--:--", "{0}day", "{0}hour" or "mm:ss".
  static std::string GetTimeDesc(float _second, bool containZero);
  static int Lerp(int a, int b, float t);
  static int64_t Lerp(int64_t a, int64_t b, float t);
  // pos1 turned by angle degrees about centerPos, in the XZ plane (yAxis) or the XY plane.
  static eng::Vec3 GetRotPos(const eng::Vec3& pos1, const eng::Vec3& centerPos, float angle, bool yAxis);
  // Calls callBack after delayTime scaled seconds.
  static void DelayCallBack(std::function<void()> callBack, float delayTime);
  // Point of the quadratic curve p0, p1, p2 at t.
  static eng::Vec3 Bezier(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, float t);
};
