#pragma once
// Settings for a whole subtree of UI: alpha multiplies every element below, interactable false
// disables every button below, blocksRaycasts false lets pointer hits fall through every element
// below to whatever lies beneath. Nested groups combine unless ignoreParentGroups.
#include "engine/core/Component.h"

namespace eng {

class CanvasGroup final : public ComponentT<CanvasGroup> {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void LoadFields(const Fields& fields) override;
  uint32_t NodeTags() const override { return kNodeTagCanvasGroup; }

  // Combined state of the enabled groups on node and above.
  static float AlphaAt(const Node* node);
  static bool InteractableAt(const Node* node);
  static bool BlocksRaycastsAt(const Node* node);

 private:
  float alpha_ = 1.f;
};

}  // namespace eng
