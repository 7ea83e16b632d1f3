/*
 * Converts between the anchored position and the node's local position, which is the stored truth
 * once the node is placed. Before that, pendingAnchored_ holds the value and Sync applies it at
 * the first layout under a canvas. On a placed node, reading or setting the anchored position
 * calls Sync first, so a parent resize is absorbed before anything is measured.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiLayout.h"

namespace eng {

// The copy starts unplaced and takes the source's current anchored position as pending, so it gets
// placed afresh under its own parent.
RectTransform::RectTransform(const RectTransform& o)
    : ComponentT<RectTransform>(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      pendingAnchored_(o.placed_ ? o.anchoredPosition() : o.pendingAnchored_),
      placed_(false),
      keepPrefabPosition_(o.keepPrefabPosition_ && !o.placed_) {}

Rect RectTransform::ParentRect() const {
  Node* n = node();
  return (n && n->parent()) ? UiLayout::LocalRect(n->parent()) : Rect();
}

// In a parent 200 wide with a centred pivot, x runs from -100 to 100; anchors 0 and 1 with this
// node's pivot at 0.25 give -50.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  Vec2 amin = pr.min() + anchorMin_ * pr.size();
  Vec2 amax = pr.min() + anchorMax_ * pr.size();
  return amin + (amax - amin) * pivot_;
}

void RectTransform::Awake() {
  // Place the node as soon as it is in a scene, so that code moving it afterwards is not undone.
  if (!placed_) Sync(ParentRect());
}

// Sync compares this with the position at first layout to notice a move made in between.
void RectTransform::OnCloned(const Node*, Node*) {
  if (node()) {
    haveSeen_ = true;
    seenLocal_ = node()->localPosition();
  }
}

void RectTransform::Sync(const Rect& parentRect) const {
  Node* n = node();
  // Only nodes inside a canvas are anchored; a canvas itself and loose UI keep their transform.
  if (!n || UiLayout::IsRootCanvasNode(n) || !n->parent() || !UiLayout::RootCanvasOf(n->parent())) return;
  Vec3 lp = n->localPosition();
  Vec2 ref = AnchorReference(parentRect);
  const Node* parent = n->parent();
  if (!placed_ && ((haveSeen_ && lp != seenLocal_) || keepPrefabPosition_)) {
    placed_ = true;  // moved by code before its first layout, or placed by its prefab: keep it there
  } else if (!placed_) {
    lp.x = ref.x + pendingAnchored_.x;
    lp.y = ref.y + pendingAnchored_.y;
    n->SetLocalPosition(lp);
    placed_ = true;
  } else if (parent == lastParent_ && !(parentRect == lastParentRect_)) {
    // Same parent, new size: the offset is measured with the old rectangle and applied to the new.
    // When a centred parent grows from 200 to 300, a right-anchored node at 90 keeps its offset of
    // -10 and moves to 140. Under a new parent a placed node skips this and keeps its local
    // position.
    Vec2 ap = Vec2(lp.x, lp.y) - AnchorReference(lastParentRect_);
    lp.x = ref.x + ap.x;
    lp.y = ref.y + ap.y;
    n->SetLocalPosition(lp);
  }
  lastParent_ = parent;
  lastParentRect_ = parentRect;
}

Vec2 RectTransform::anchoredPosition() const {
  Node* n = node();
  if (!n || !placed_) return pendingAnchored_;
  Rect pr = ParentRect();
  Sync(pr);
  Vec3 lp = n->localPosition();
  return Vec2(lp.x, lp.y) - AnchorReference(pr);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Node* n = node();
  if (!n || !placed_) {
    pendingAnchored_ = p;
    return;
  }
  Rect pr = ParentRect();
  Sync(pr);
  Vec2 ref = AnchorReference(pr);
  Vec3 lp = n->localPosition();
  n->SetLocalPosition(Vec3(ref.x + p.x, ref.y + p.y, lp.z));
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 mn, Vec2 mx) {
  // Read before the anchors change, since the offset is measured against them.
  Vec2 ap = anchoredPosition();
  anchorMin_ = mn;
  anchorMax_ = mx;
  SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vec2 v) {
  Vec2 ap = anchoredPosition();
  pivot_ = v;
  SetAnchoredPosition(ap);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_); }

// The upper-right corner stays put: with size 100 and a centred pivot, moving the minimum by 20
// gives size 80 and shifts the position by 10.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  SetAnchoredPosition(anchoredPosition() + offset * (Vec2(1.f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentRect();
  // Anchors 0 to 1 in a parent 300 wide already span 300, so a size of 250 needs a sizeDelta of
  // -50.
  float span = (anchorMax_[axis] - anchorMin_[axis]) * (axis == 0 ? pr.width : pr.height);
  sizeDelta_[axis] = size - span;
}

void RectTransform::Stretch() {
  SetAnchors(Vec2(0.f), Vec2(1.f));
  sizeDelta_ = Vec2(0.f);
  SetAnchoredPosition(Vec2(0.f));
}

Rect RectTransform::rect() const { return node() ? UiLayout::LocalRect(node()) : Rect(); }

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  Mat4 m = node() ? node()->LocalToWorldMatrix() : Mat4(1.f);
  Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(pts[i], 0.f, 1.f));
}

Vec3 RectTransform::WorldCenter() const {
  Rect r = rect();
  Mat4 m = node() ? node()->LocalToWorldMatrix() : Mat4(1.f);
  return Vec3(m * Vec4(r.center(), 0.f, 1.f));
}

void RectTransform::LoadFields(const Fields& f) {
  anchorMin_ = f.GetVec2("anchorMin", anchorMin_);
  anchorMax_ = f.GetVec2("anchorMax", anchorMax_);
  pivot_ = f.GetVec2("pivot", pivot_);
  sizeDelta_ = f.GetVec2("sizeDelta", sizeDelta_);
  if (f.Has("anchoredPosition")) {
    Vec2 ap = f.GetVec2("anchoredPosition", Vec2(0.f));
    keepPrefabPosition_ = false;
    if (placed_)
      SetAnchoredPosition(ap);
    else
      pendingAnchored_ = ap;
  } else if (!placed_ && node()) {
    Vec3 lp = node()->localPosition();
    // A position of exactly zero does not count as given; the pending anchored position then
    // applies.
    keepPrefabPosition_ = lp.x != 0.f || lp.y != 0.f;
  }
}

}  // namespace eng
