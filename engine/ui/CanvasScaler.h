#pragma once
// Scales a screen-space canvas with the window. The default follows the shorter side of the
// window relative to the shorter side of the 540x960 portrait reference, so the UI keeps its
// proportions when the window is resized; the other modes are the usual ones.
#include "engine/core/Component.h"

namespace eng {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { ShorterSide = 0, MatchWidthOrHeight = 1, Expand = 2, Shrink = 3 };

class CanvasScaler : public ComponentT<CanvasScaler> {
 public:
  UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{540.f, 960.f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::ShorterSide;
  float matchWidthOrHeight = 0.f;  // MatchWidthOrHeight: 0 = width, 1 = height
  float scaleFactor = 1.f;         // ConstantPixelSize

  float ComputeScale(Vec2 screenSize) const;
  void LoadFields(const Fields& fields) override;
};

}  // namespace eng
