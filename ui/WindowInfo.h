/*
 * Carries the per-window settings that WindowMgr reads to choose a canvas and to close rival
 * windows.
 */
#pragma once
// A window's settings, authored on its template.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/WindowEnums.h"

class WindowInfo : public eng::ComponentT<WindowInfo> {
 public:
  WindowType windowType = WindowType::Normal;
  OpenAnimType openAnimType = OpenAnimType::None;
  OpenAnimType closeAnimType = OpenAnimType::None;
  float animTime = 0.3f;
  bool closeOnEmpty = false;
  bool mask = false;
  eng::Vec3 defaultPos{0.f};
  eng::Vec3 openPos{0.f};
  // Opening a window closes the open ones with the same group; 0 means no group.
  int group = 0;

  void LoadFields(const eng::Fields& f) override;
};
