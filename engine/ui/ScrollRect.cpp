/*
 * Scrolls a content rectangle inside a viewport. Drags, the wheel, normalised positions and
 * LateUpdate each work out a delta in the viewport's space and hand it to MoveContent, which drops
 * disabled axes and shifts the content's anchored position. CalculateOffset gives the correction
 * that would bring the content back to the view's edges, and the movement type decides how it is
 * applied. While a drag runs, LateUpdate measures the velocity that carries the glide after
 * release. NotifyIfMoved then tells listeners when the normalised position has changed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiUtil.h"

namespace eng {

namespace {
// How far an elastic drag goes past the edge for an overstretch of `overStretching`.
float RubberDelta(float overStretching, float viewSize) {
  // The result stays below viewSize however far the pointer goes: in a 200-unit view an
  // overstretch of 100 gives about 43 and one of 400 about 105. An empty view gives 0 instead of a
  // division by zero.
  if (viewSize <= 0.f) return 0.f;
  float s = overStretching < 0.f ? -1.f : 1.f;
  return (1.f - (1.f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.f))) * viewSize * s;
}

// One step of a critically damped spring. The caller keeps velocity between frames and passes it
// back in; dt must be above 0, since the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), which keeps the step stable on long frames.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The step reached or passed the target: land on it with zero velocity so that the spring does
  // not swing back and forth.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

// Paths are looked up on first use rather than at load, and again whenever the reference is empty,
// so a path whose node does not exist yet is simply retried.
void ScrollRect::ResolveRefs() const {
  if (!node()) return;
  if (!content_ && !contentPath_.empty())
    if (Node* n = node()->Find(contentPath_)) content_.reset(n->GetComponent<RectTransform>());
  if (!viewport_ && !viewportPath_.empty())
    if (Node* n = node()->Find(viewportPath_)) viewport_.reset(n->GetComponent<RectTransform>());
}

RectTransform* ScrollRect::content() const {
  ResolveRefs();
  return content_.get();
}

void ScrollRect::SetContent(RectTransform* rt) {
  content_.reset(rt);
  // Without clearing the path, ResolveRefs would bring the old content back after a null was set.
  contentPath_.clear();
  // The jump from the old content's position to the new one's must not be measured as drag
  // velocity.
  havePrev_ = false;
}

RectTransform* ScrollRect::viewport() const {
  ResolveRefs();
  if (RectTransform* v = viewport_.get()) return v;
  return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::SetViewport(RectTransform* rt) {
  viewport_.reset(rt);
  viewportPath_.clear();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect();
}

void ScrollRect::SyncContent() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  std::vector<Node*> chain;
  Node* n = c->node();
  for (; n && n != v->node(); n = n->parent()) chain.push_back(n);
  if (!n) return;  // content outside the view: nothing of ours to lay out
  // Parents go first, because each rectangle is laid out from its parent's rectangle.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (RectTransform* rt = (*it)->GetComponent<RectTransform>()) rt->Sync(UiLayout::LocalRect((*it)->parent()));
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return Rect();
  SyncContent();
  Rect r = c->rect();
  Mat4 toView = v->node()->WorldToLocalMatrix() * c->node()->LocalToWorldMatrix();
  Vec2 mn(1e30f), mx(-1e30f);
  // All four corners are transformed, so a scaled or rotated content still gets an enclosing box.
  for (Vec2 p : {Vec2(r.x, r.y), Vec2(r.xMax(), r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax())}) {
    Vec2 q = Vec2(toView * Vec4(p, 0.f, 1.f));
    mn = glm::min(mn, q);
    mx = glm::max(mx, q);
  }
  Rect b = Rect::MinMax(mn, mx);
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Rect view = ViewBounds();
  // For a content height of 100 in a view of 300, pivot y 1 puts all 200 spare units below the
  // content, so a short list rests at the top; pivot 0.5 puts 100 on each side.
  Vec2 pv = c->pivot();
  if (b.width < view.width) {
    float excess = view.width - b.width;
    b.x -= excess * pv.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    float excess = view.height - b.height;
    b.y -= excess * pv.y;
    b.height = view.height;
  }
  return b;
}

Vec2 ScrollRect::ContentPosition() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return Vec2(0.f);
  return Vec2(v->node()->WorldToLocalMatrix() * c->node()->LocalToWorldMatrix() * Vec4(0.f, 0.f, 0.f, 1.f));
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  if (!horizontal) viewDelta.x = 0.f;
  if (!vertical) viewDelta.y = 0.f;
  if (viewDelta.x == 0.f && viewDelta.y == 0.f) return;
  SyncContent();
  Node* parent = c->node()->parent();
  // The anchored position is changed in the parent's space, so the delta is converted from
  // viewport space. Its w of 0 below keeps translation out: this is a direction, not a point.
  Mat4 toParent = (parent ? parent->WorldToLocalMatrix() : Mat4(1.f)) * v->node()->LocalToWorldMatrix();
  Vec2 d = Vec2(toParent * Vec4(viewDelta, 0.f, 0.f));
  c->SetAnchoredPosition(c->anchoredPosition() + d);
}

// Returns what must be added to delta to leave no gap at an edge, or 0 where there is none.
// ContentBounds is at least as large as the view, so one axis cannot have gaps on both sides.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view = ViewBounds(), cb = ContentBounds();
  Vec2 mn = cb.min() + delta, mx = cb.max() + delta;
  if (horizontal) {
    if (mn.x > view.x)
      offset.x = view.x - mn.x;
    else if (mx.x < view.xMax())
      offset.x = view.xMax() - mx.x;
  }
  if (vertical) {
    if (mx.y < view.yMax())
      offset.y = view.yMax() - mx.y;
    else if (mn.y > view.y)
      offset.y = view.y - mn.y;
  }
  return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect view = ViewBounds(), cb = ContentBounds();
  if (cb.width <= view.width + 1e-4f) return view.x > cb.x + 1e-4f ? 1.f : 0.f;
  return (view.x - cb.x) / (cb.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect view = ViewBounds(), cb = ContentBounds();
  if (cb.height <= view.height + 1e-4f) return view.y > cb.y + 1e-4f ? 1.f : 0.f;
  // With a view of 300 at y 0 and a content of 1000, a content bottom at -700 gives 1 (the top is
  // showing) and one at 0 gives 0.
  return (view.y - cb.y) / (cb.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  // The axes are applied and notified one after the other, so a listener may be called with x
  // already moved and y still old.
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
  Rect view = ViewBounds(), cb = ContentBounds();
  float hidden = axis == 0 ? cb.width - view.width : cb.height - view.height;
  float viewMin = axis == 0 ? view.x : view.y;
  float contentMin = axis == 0 ? cb.x : cb.y;
  float targetMin = viewMin - std::clamp(value, 0.f, 1.f) * std::max(0.f, hidden);
  Vec2 delta(0.f);
  delta[axis] = targetMin - contentMin;
  // MoveContent ignores disabled axes, so the flags are switched for this one call to let code
  // position either axis, then restored.
  bool h = horizontal, v = vertical;
  horizontal = axis == 0;
  vertical = axis == 1;
  MoveContent(delta);
  horizontal = h;
  vertical = v;
  velocity_[axis] = 0.f;
  NotifyIfMoved();
}

bool ScrollRect::HandlesUiEvent(UiEventType t) const {
  return t == UiEventType::InitializePotentialDrag || t == UiEventType::BeginDrag || t == UiEventType::Drag ||
         t == UiEventType::EndDrag || t == UiEventType::Scroll;
}

void ScrollRect::OnUiEvent(UiEventType t, PointerEventData& data) {
  RectTransform* v = viewport();
  if (!content() || !v) return;
  switch (t) {
    // A press stops a running glide at once, even if no drag follows.
    case UiEventType::InitializePotentialDrag: velocity_ = Vec2(0.f); break;
    case UiEventType::BeginDrag: {
      if (data.button != PointerButton::Left) return;
      // From the press, so that the content follows the finger from where it touched down.
      Vec2 local;
      // Failing here leaves dragging_ false, so the Drag events that follow are ignored.
      if (!UiLayout::ScreenToLocal(v->node(), data.pressPosition, local)) return;
      pointerStartLocal_ = local;
      contentStartPos_ = ContentPosition();
      dragging_ = true;
      break;
    }
    case UiEventType::Drag: {
      if (!dragging_ || data.button != PointerButton::Left) return;
      Vec2 local;
      if (!UiLayout::ScreenToLocal(v->node(), data.position, local)) return;
      // The target is measured from the start of the drag, not from the last event, so the elastic
      // resistance does not build up from one event to the next.
      Vec2 target = contentStartPos_ + (local - pointerStartLocal_);
      Vec2 delta = target - ContentPosition();
      if (!horizontal) delta.x = 0.f;
      if (!vertical) delta.y = 0.f;
      Vec2 offset = CalculateOffset(delta);
      // This alone stops the content exactly at the edge; Elastic then gives back a reduced part.
      // Pulled 100 past the edge of a 200-unit view, the content ends about 43 past it.
      delta += offset;
      if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0.f) delta.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.f) delta.y -= RubberDelta(offset.y, view.height);
      }
      MoveContent(delta);
      NotifyIfMoved();
      break;
    }
    case UiEventType::EndDrag: dragging_ = false; break;
    case UiEventType::Scroll: {
      Vec2 d = data.scrollDelta;
      d.y = -d.y;  // wheel away from the user scrolls the content down the list
      // A view with one axis takes the stronger wheel component, so an ordinary vertical wheel
      // also scrolls a horizontal list.
      if (vertical && !horizontal) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0.f;
      }
      if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0.f;
      }
      Vec2 delta = d * scrollSensitivity;
      if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
      MoveContent(delta);
      NotifyIfMoved();
      break;
    }
    default: break;
  }
}

void ScrollRect::LateUpdate() {
  if (!content() || !viewport()) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0.f));
  if (!dragging_ && dt > 0.f && (offset != Vec2(0.f) || velocity_ != Vec2(0.f))) {
    Vec2 delta(0.f);
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
        float speed = velocity_[axis];
        // The spring runs from 0 to the remaining offset, so its result is this frame's movement
        // and not a position.
        float cur = 0.f;
        float moved = SmoothDamp(cur, offset[axis], speed, elasticity, dt);
        if (std::fabs(speed) < 1.f) speed = 0.f;
        velocity_[axis] = speed;
        delta[axis] = moved;
      } else if (inertia) {
        // Raising the rate to dt makes the glide independent of the frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
        delta[axis] = velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.f;
      }
    }
    if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
    MoveContent(delta);
    if (movementType == MovementType::Clamped) {
      // Stop gliding at the edge.
      Vec2 o = CalculateOffset(Vec2(0.f));
      for (int axis = 0; axis < 2; ++axis)
        if (std::fabs(o[axis]) > 1e-3f) velocity_[axis] = 0.f;
    }
  }
  Vec2 pos = ContentPosition();
  if (dragging_ && inertia && dt > 0.f && havePrev_) {
    Vec2 newVelocity = (pos - prevPosition_) / dt;
    // Blending evens out jerky pointer movement. At 60 frames a second each frame takes a sixth of
    // the difference, so content moving at 600 raises the velocity from 0 to 100 in the first
    // frame; from 0.1 s a frame the new value replaces the old.
    velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.f, dt * 10.f);
  }
  // Recorded on frames without a drag too, so that the first frame of a drag has a recent position
  // to measure from.
  prevPosition_ = pos;
  havePrev_ = true;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  Vec2 p = normalizedPosition();
  if (std::fabs(p.x - lastNotified_.x) > 1e-5f || std::fabs(p.y - lastNotified_.y) > 1e-5f) {
    // Stored before the call, so a listener that scrolls again compares with this value and does
    // not repeat the same notification.
    lastNotified_ = p;
    onValueChanged.Invoke(p);
  }
}

void ScrollRect::OnDisable() {
  // A drag left set would keep LateUpdate from gliding or springing back once the view is enabled
  // again.
  dragging_ = false;
  velocity_ = Vec2(0.f);
}

void ScrollRect::LoadFields(const Fields& f) {
  contentPath_ = f.GetString("content", contentPath_);
  viewportPath_ = f.GetString("viewport", viewportPath_);
  horizontal = f.GetBool("horizontal", horizontal);
  vertical = f.GetBool("vertical", vertical);
  // The names must stay in the order of the MovementType values, since the index is cast to the
  // enum.
  movementType = static_cast<MovementType>(
      ReadEnumField(f, "movementType", {"Unrestricted", "Elastic", "Clamped"}, static_cast<int>(movementType)));
  elasticity = f.GetFloat("elasticity", elasticity);
  inertia = f.GetBool("inertia", inertia);
  decelerationRate = f.GetFloat("decelerationRate", decelerationRate);
  scrollSensitivity = f.GetFloat("scrollSensitivity", scrollSensitivity);
}

// Points the clone's references at its own nodes; otherwise it could go on moving the source's
// content. A reference left empty can still be found again by its path.
void ScrollRect::OnCloned(const Node* sourceRoot, Node* cloneRoot) {
  auto remap = [&](Weak<RectTransform>& w) {
    RectTransform* rt = w.get();
    if (!rt) return;
    Node* mapped = RemapClonedRef(rt->node(), sourceRoot, cloneRoot);
    w.reset(mapped ? mapped->GetComponent<RectTransform>() : nullptr);
  };
  remap(content_);
  remap(viewport_);
  dragging_ = false;
  havePrev_ = false;
}

}  // namespace eng
