#pragma once
// Small helpers: random picks, duration texts, interpolation and rotation about a point, curve
// and circle points, the ground point under a screen point, colour text, language names and the
// store's rating dialog.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Math.h"
#include "engine/log/Log.h"
#include "engine/render/Color.h"
#include "engine/time/Random.h"

namespace eng {
class Camera;
}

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
  // The same weighted pick, and the chosen element leaves both lists, so that drawing again never
  // repeats it. Lists of different lengths log "list and weight count is unique" and an empty or
  // weightless pick "getrandom list is null"; both give 0 and leave the lists as they were.
  static int RandomAndRemove(std::vector<int>& list, std::vector<int>& weightList);
  // A uniform pick that leaves the list; an empty list logs "getrandom list is null" and gives T{}.
  template <class T>
  static T RandomAndRemove(std::vector<T>& list) {
    if (list.empty()) {
      eng::Log::Error("getrandom list is null");
      return T{};
    }
    const auto i = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())));
    T picked = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return picked;
  }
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
  // segments + 1 evenly spaced points of that curve, p0 first and p2 last (at least one segment).
  static std::vector<eng::Vec3> GetPoint(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, int segments);
  // count points evenly spaced on the circle of radius about center, the first at angle 0 (+X),
  // turning the way GetRotPos turns: in the XZ plane (yAxis) or the XY plane. None for count < 1.
  static std::vector<eng::Vec3> GetCirclePoint(const eng::Vec3& center, float radius, int count, bool yAxis);
  // The point of the horizontal plane y = groundY under the screen point (pixels from the top
  // left) seen through camera; false, leaving point alone, without a camera or when the ray
  // never meets the plane.
  static bool RayToPoint(const eng::Camera* camera, eng::Vec2 screenPos, float groundY, eng::Vec3& point);

  // "#RRGGBBAA" of a colour (channels rounded to bytes).
  static std::string ColorToHex(const eng::Color& color);
  // "#RRGGBB" or "#RRGGBBAA", the # optional, either letter case. Anything else logs
  // "Hex " + text + " To Color Failed!" and gives white.
  static eng::Color HexToColor(std::string_view hex);

  // The display name of a language from a platform locale ("zh_CN.UTF-8", "de-DE", "ja"):
  // "Chinese", "German", ... ; "English" for English and for any language not listed.
  static std::string GetLangDesc(std::string_view locale);
  // The same for the locale the process runs under (LC_ALL, LC_MESSAGES, then LANG).
  static std::string GetLangDesc();

  // Asks the platform store's rating dialog to open; logs "Show Rate". A platform with a store
  // fills rateDialog at start-up; the desktop has none, so there it is the log line alone.
  static void ShowRate();
  static inline std::function<void()> rateDialog;
};
