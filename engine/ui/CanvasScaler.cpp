/*
 * Computes the factor from UI units to window pixels, falling back to 1 whenever the inputs give
 * no positive scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/ui/UiUtil.h"

namespace eng {

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  Vec2 ref = referenceResolution;
  if (ref.x <= 0.f || ref.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  float s = 1.f;
  switch (screenMatchMode) {
    // A 1080x1920 window and a 1920x1080 one both give 1080 / 540 = 2 with the default reference,
    // so rotation keeps the size.
    case ScreenMatchMode::ShorterSide: s = std::min(screen.x, screen.y) / std::min(ref.x, ref.y); break;
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending logarithms makes doubling and halving cancel out. For 1080x960 against 540x960,
      // lw = 1 and lh = 0, so a match of 0.5 gives 2^0.5, about 1.41.
      float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
      s = std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.f, 1.f));
      break;
    }
    // For that same window the ratios are 2 and 1: Expand takes 1, Shrink takes 2.
    case ScreenMatchMode::Expand: s = std::min(screen.x / ref.x, screen.y / ref.y); break;
    case ScreenMatchMode::Shrink: s = std::max(screen.x / ref.x, screen.y / ref.y); break;
  }
  return s > 0.f ? s : 1.f;
}

void CanvasScaler::LoadFields(const Fields& f) {
  uiScaleMode = static_cast<UiScaleMode>(
      ReadEnumField(f, "uiScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, static_cast<int>(uiScaleMode)));
  referenceResolution = f.GetVec2("referenceResolution", referenceResolution);
  screenMatchMode = static_cast<ScreenMatchMode>(
      ReadEnumField(f, "screenMatchMode", {"ShorterSide", "MatchWidthOrHeight", "Expand", "Shrink"},
                    static_cast<int>(screenMatchMode)));
  matchWidthOrHeight = f.GetFloat("matchWidthOrHeight", matchWidthOrHeight);
  scaleFactor = f.GetFloat("scaleFactor", scaleFactor);
}

}  // namespace eng
