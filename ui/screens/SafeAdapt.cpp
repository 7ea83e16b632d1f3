/*
 * Sorts the screen by its width to height ratio when the panel wakes, and shifts the panel once on
 * the tallest kind.
 */
#include "ui/screens/SafeAdapt.h"

#include "engine/core/Fields.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

SafeAdapt::Device SafeAdapt::DeviceFor(float ratio) {
  // 1080 by 1920 gives 0.5625, a Phone; 1080 by 2340 gives about 0.46, a PhoneX; 3 by 4 gives
  // 0.75, an Ipad. A ratio exactly on a limit falls to the narrower kind.
  if (ratio > 0.7f) return Device::Ipad;
  if (ratio > 0.5f) return Device::Phone;
  return Device::PhoneX;
}

void SafeAdapt::LoadFields(const eng::Fields& f) { AdaptMoveY = f.GetFloat("AdaptMoveY", AdaptMoveY); }

void SafeAdapt::Awake() {
  int h = eng::Screen::height();
  float ratio = h > 0 ? static_cast<float>(eng::Screen::width()) / static_cast<float>(h) : 0.f;
  device = DeviceFor(ratio);
  auto* rt = node()->GetComponent<eng::RectTransform>();
  if (!rt) {
    eng::Log::Error("SafeAdapt: " + node()->name() + " has no screen rectangle");
    return;
  }
  if (device == Device::PhoneX) {
    eng::Vec2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition(eng::Vec2(p.x, p.y + AdaptMoveY));
  }
}
