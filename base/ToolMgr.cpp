/*
 * Does the arithmetic behind the shared helpers, mostly without state. Weighted draws walk a
 * running sum until it passes one random number; circle points come from turning a start point
 * with GetRotPos, curve points from sampling Bezier. Input that cannot be served gives a fallback
 * such as 0, white or "English", and the draws and the colour parser log an error as well.
 * DelayCallBack alone leaves work running after it returns, as a coroutine on CoDelegator.
 */
#include "base/ToolMgr.h"
#include "base/Lang.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "base/CoDelegator.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"

// The engine's integer range leaves out its upper end, hence the + 1; max must be below INT_MAX
// for the sum to fit.
int ToolMgr::RangeWithMax(int min, int max) { return eng::Random::Range(min, max + 1); }
int ToolMgr::Range(int min, int max) { return eng::Random::Range(min, max); }
bool ToolMgr::RangeTrueOrFalse() { return eng::Random::Range(0.f, 1.f) >= 0.5f; }

int ToolMgr::RandomRange(const std::vector<int>& list) {
  if (list.empty()) {
    eng::Log::Error("getrandom list is null");
    return 0;
  }
  // Elements after the second play no part: {3, 7, 9} draws from 3 to 7.
  if (list.size() == 1) return list[0];
  return RangeWithMax(list[0], list[1]);
}

int ToolMgr::RandomWithWeight(const std::vector<int>& list, const std::vector<int>& weightList) {
  if (list.size() != weightList.size()) {
    eng::Log::Error("list and weight count is unique");
    return 0;
  }
  int total = 0;
  for (int w : weightList) total += w;
  // Weights 2, 3, 5 give a total of 10. A draw of 4 passes over the first element (2 is not above
  // 4) and takes the second, where the sum reaches 5.
  int r = eng::Random::Range(0, total);
  int run = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    run += weightList[i];
    if (run > r) return list[i];
  }
  eng::Log::Error("getrandom list is null");
  return 0;
}

int ToolMgr::RandomAndRemove(std::vector<int>& list, std::vector<int>& weightList) {
  if (list.size() != weightList.size()) {
    eng::Log::Error("list and weight count is unique");
    return 0;
  }
  int64_t total = 0;
  // A negative weight counts as 0 both here and in the walk below, so the running sum never falls
  // and agrees with the total. The 64-bit sum keeps large weights from overflowing.
  for (int w : weightList) total += w > 0 ? w : 0;
  if (total > 0) {
    const int64_t r = eng::Random::Range(0, static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
    int64_t run = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      run += weightList[i] > 0 ? weightList[i] : 0;
      if (run > r) {
        const int picked = list[i];
        // Both lists lose the same index, which keeps each value beside its weight for the next
        // draw.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        weightList.erase(weightList.begin() + static_cast<std::ptrdiff_t>(i));
        return picked;
      }
    }
  }
  eng::Log::Error("getrandom list is null");
  return 0;
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
  if (_second == 0.f && !containZero) return "--:--";
  // Truncated toward zero; out-of-range values saturate instead of overflowing.
  double d = static_cast<double>(_second);
  // The bounds are tested before the cast because converting a double outside int's range is
  // undefined.
  int s = d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(d);
  // Only the largest unit that fits is shown, cut to a whole number: 90000 s is 1 day, 7300 s is 2
  // hours, 3599 s is "59:59".
  if (s >= 86400) return Lang::Format("time.day", s / 86400);
  if (s >= 3600) return Lang::Format("time.hour", s / 3600);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}

int ToolMgr::Lerp(int a, int b, float t) {
  if (t <= 0.f) return a;
  if (t >= 1.f) return b;
  // The cast drops the fraction of the step, so going from 0 to 10 at t = 0.99 gives 9; b itself
  // is reached only at t = 1.
  return a + static_cast<int>(static_cast<float>(b - a) * t);
}

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
  // The early returns give the exact ends, which the float product below could miss for large
  // values.
  if (t <= 0.f) return a;
  if (t >= 1.f) return b;
  return a + static_cast<int64_t>(static_cast<float>(b - a) * t);
}

eng::Vec3 ToolMgr::GetRotPos(const eng::Vec3& pos1, const eng::Vec3& centerPos, float angle, bool yAxis) {
  // Degrees to radians. A positive angle turns +X toward the second axis of the plane: offset (1,
  // 0) at 90 degrees becomes (0, 1).
  float r = angle * 0.0174532924f;
  float dx = pos1.x - centerPos.x;
  float d2 = yAxis ? pos1.z - centerPos.z : pos1.y - centerPos.y;
  float x = centerPos.x + dx * std::cos(r) - d2 * std::sin(r);
  // The coordinate off the plane comes from centerPos, not pos1: a point at y = 3 turned about a
  // centre at y = 0 lands at y = 0.
  if (yAxis) return eng::Vec3(x, centerPos.y, centerPos.z + d2 * std::cos(r) + dx * std::sin(r));
  return eng::Vec3(x, centerPos.y + d2 * std::cos(r) + dx * std::sin(r), centerPos.z);
}

namespace {
// callBack is taken by value so that it lives in the coroutine's frame during the wait; a
// reference could be dangling by the time it resumes.
eng::Routine Delayed(std::function<void()> callBack, float delayTime) {
  co_await eng::WaitForSeconds(delayTime);
  if (callBack) callBack();
}
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
  CoDelegator::StartRoutine(Delayed(std::move(callBack), delayTime));
}

eng::Vec3 ToolMgr::Bezier(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, float t) {
  float u = 1.f - t;
  return u * u * p0 + 2.f * u * t * p1 + t * t * p2;
}

std::vector<eng::Vec3> ToolMgr::GetPoint(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, int segments) {
  const int n = segments < 1 ? 1 : segments;
  std::vector<eng::Vec3> points;
  points.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) points.push_back(Bezier(p0, p1, p2, static_cast<float>(i) / static_cast<float>(n)));
  // The ends exactly, whatever the rounding of t.
  points.front() = p0;
  points.back() = p2;
  return points;
}

std::vector<eng::Vec3> ToolMgr::GetCirclePoint(const eng::Vec3& center, float radius, int count, bool yAxis) {
  std::vector<eng::Vec3> points;
  if (count < 1) return points;
  points.reserve(static_cast<size_t>(count));
  const eng::Vec3 start = center + eng::Vec3(radius, 0.f, 0.f);
  // For count 4 the angles are 0, 90, 180 and 270; 360 is left out because it would repeat the
  // first point.
  for (int i = 0; i < count; ++i)
    points.push_back(GetRotPos(start, center, 360.f * static_cast<float>(i) / static_cast<float>(count), yAxis));
  return points;
}

bool ToolMgr::RayToPoint(const eng::Camera* camera, eng::Vec2 screenPos, float groundY, eng::Vec3& point) {
  if (!camera) return false;
  const eng::Ray ray = camera->ScreenPointToRay(screenPos);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(ray.direction.y) < 1e-6f) return false;
  // From a height of 10 with direction.y = -0.5 and groundY = 0, t is 20. A negative t means the
  // plane lies behind the ray's origin.
  const float t = (groundY - ray.origin.y) / ray.direction.y;
  if (t < 0.f) return false;
  point = ray.GetPoint(t);
  // Removes the rounding left by GetPoint, so the height is exactly groundY.
  point.y = groundY;
  return true;
}

std::string ToolMgr::ColorToHex(const eng::Color& color) { return color.ToHex(); }

eng::Color ToolMgr::HexToColor(std::string_view hex) {
  eng::Color color;
  if (eng::Color::TryParseHex(hex, color)) return color;
  eng::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
  return eng::Color::White();
}

std::string ToolMgr::GetLangDesc(std::string_view locale) {
  // The language part: up to the first '_', '-', '.' or '@'.
  std::string code;
  // Lowercases ASCII letters by hand, which does not depend on the C locale: "zh_CN.UTF-8" becomes
  // "zh".
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  static const struct {
    const char* code;
    const char* name;
  } kNames[] = {{"zh", "Chinese"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"de", "German"},
                {"fr", "French"},     {"es", "Spanish"},    {"pt", "Portuguese"}, {"ru", "Russian"},
                {"it", "Italian"},    {"tr", "Turkish"},    {"ar", "Arabic"},     {"th", "Thai"},
                {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"nl", "Dutch"},      {"pl", "Polish"}};
  for (const auto& entry : kNames)
    if (code == entry.code) return entry.name;
  return "English";
}

std::string ToolMgr::GetLangDesc() {
  // The first variable that is set and not empty decides, even when its language is not listed:
  // LC_ALL=C gives "English" whatever LANG holds.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return GetLangDesc(value);
  }
  return "English";
}

void ToolMgr::ShowRate() {
  eng::Log::Info("Show Rate");
  if (rateDialog) rateDialog();
}
