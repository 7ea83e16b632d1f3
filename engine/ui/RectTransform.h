#pragma once
// The layout rectangle of a UI node. It works like the familiar anchored rectangle of UI toolkits:
//
//   - anchorMin / anchorMax are fractions of the parent's rectangle (0,0 = bottom-left,
//     1,1 = top-right; UI space has y up). Equal anchors pin the node to a point, different ones
//     stretch it with the parent.
//   - sizeDelta is the size added to the span of the anchors (the plain size for point anchors).
//   - pivot is the fraction of the node's own rectangle that sits at its position; the node
//     rotates and scales about it.
//   - anchoredPosition is the offset of the pivot from the anchor reference point.
//
// The node's local position is kept equal to "anchor reference point in the parent + anchored
// position", measured from the parent's pivot, so that node positions, tweens of local position
// and world positions all mean what they mean for any other node. When the parent's rectangle
// changes size (a window resize, a parent's sizeDelta), the node keeps its anchoredPosition and
// moves with its anchors; when the node is moved under another parent it keeps its local position.
// A prefab's anchoredPosition takes effect when the node first joins a scene; a prefab node that
// gives a position and no anchoredPosition keeps that position as its local position.
//
// Under a screen-space canvas one UI unit is one reference pixel (the canvas scales with the
// screen, see CanvasScaler) and world coordinates are window pixels with y up from the bottom-left.
// Under a world-space canvas the canvas node's transform places the rectangle in 3D.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform : public ComponentT<RectTransform> {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& o);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // These keep anchoredPosition (the node moves with its new anchors / pivot).
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Distance of the lower-left / upper-right corner from the lower-left / upper-right anchor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors (the sizeDelta that gives it).
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();

  // The rectangle in the node's own space (relative to its pivot), from the current parent size.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // The world position of the rectangle's centre.
  Vec3 WorldCenter() const;

  void LoadFields(const Fields& fields) override;
  void OnCloned(const Node* sourceRoot, Node* cloneRoot) override;

  // Brings the node's local position in line with the parent rectangle it is now laid out in
  // (called by the layout pass, top-down). Public for the layout code only.
  void Sync(const Rect& parentRect) const;

 private:
  void Awake() override;
  Vec2 AnchorReference(const Rect& parentRect) const;
  Rect ParentRect() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.f, 100.f};
  // Until the node is first laid out, its anchored position lives here.
  mutable Vec2 pendingAnchored_{0.f, 0.f};
  mutable bool placed_ = false;
  // The node's local position when it was cloned: a node moved by code before its first layout
  // keeps where it was put.
  mutable bool haveSeen_ = false;
  bool keepPrefabPosition_ = false;
  mutable Vec3 seenLocal_{0.f};
  // The parent and parent rectangle of the last layout, to tell a resize from a move.
  mutable const Node* lastParent_ = nullptr;
  mutable Rect lastParentRect_;
};

}  // namespace eng
