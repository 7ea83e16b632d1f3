#pragma once
// A scrolling view: dragging inside it moves its content rectangle within the viewport rectangle
// (its own unless one is set), along the enabled axes. Clamped keeps the content inside the view,
// Elastic lets it overshoot and springs back, Unrestricted does neither. With inertia the content
// glides on after release. Motion runs on unscaled time, so lists scroll while the game is paused.
//
// Normalised positions are 0..1: horizontal 0 = content's left edge at the view's left edge,
// vertical 0 = content's bottom at the view's bottom (1 = top: the start of a top-down list).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform;

class ScrollRect : public ComponentT<ScrollRect>, public UiEventHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const;
  void SetContent(RectTransform* rt);
  RectTransform* viewport() const;  // the set viewport, else its own rectangle
  void SetViewport(RectTransform* rt);

  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40.f;   // UI units per wheel notch

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0.f); }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition() const { return Vec2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  // Content and view bounds in the viewport's space, content grown to the view where smaller.
  Rect ViewBounds() const;
  Rect ContentBounds() const;

  // Called with the normalised position whenever the content moves.
  UiAction<Vec2> onValueChanged;

  bool HandlesUiEvent(UiEventType type) const override;
  void OnUiEvent(UiEventType type, PointerEventData& data) override;

  void LoadFields(const Fields& fields) override;
  void OnCloned(const Node* sourceRoot, Node* cloneRoot) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void SetNormalized(float value, int axis);
  // Moves the content by a delta in the viewport's space.
  void MoveContent(Vec2 viewDelta);
  Vec2 ContentPosition() const;  // content origin in viewport space
  Vec2 CalculateOffset(Vec2 delta) const;
  void ResolveRefs() const;
  // Lays out the nodes from the view down to the content when no frame has done so yet (a list
  // made and scrolled before it was first drawn), so that bounds and moves read where they are.
  void SyncContent() const;
  void NotifyIfMoved();

  mutable Weak<RectTransform> content_;
  mutable Weak<RectTransform> viewport_;
  std::string contentPath_, viewportPath_;
  Vec2 velocity_{0.f};
  bool dragging_ = false;
  Vec2 pointerStartLocal_{0.f};
  Vec2 contentStartPos_{0.f};
  Vec2 prevPosition_{0.f};
  bool havePrev_ = false;
  Vec2 lastNotified_{-1.f};
};

}  // namespace eng
