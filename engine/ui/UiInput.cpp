/*
 * Turns queued pointer events into UI events for one scene. ProcessQueue takes what is due and
 * Handle passes it to Press, Move, Release or Scroll; each of them calls UpdateCurrent, which lays
 * out, raycasts and updates hover, before it sends its own events through ExecuteEvents. The
 * gesture lives in data_ and pressed_: Press fills them, Move may turn the press into a drag,
 * Release clears them. Handlers run in the middle of these methods and may change the scene, so
 * node references are read from data_ again after a dispatch.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiLayout.h"

namespace eng {

namespace {
// Live inputs in order of construction: the constructor adds, the destructor removes and For
// searches.
std::vector<UiInput*>& Inputs() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* list = new std::vector<UiInput*>();
  return *list;
}

Vec2 WindowSize() { return Camera::DefaultViewport(); }

// Where a ray meets the element's plane, in the element's space; false when it misses.
bool HitElement(const UiElement& e, const Ray& ray, Vec2& local, Vec3& world) {
  // In the element's own space its plane is z = 0, so the ray meets it at t = -o.z / d.z: with o.z
  // = -10 and d.z = 2, t is 5. A negative t puts the plane behind the ray's origin.
  Mat4 inv = glm::inverse(e.world);
  Vec3 o = Vec3(inv * Vec4(ray.origin, 1.f));
  Vec3 d = Vec3(inv * Vec4(ray.direction, 0.f));
  // Measured against the length of d, so the element's scale does not shift the limit.
  if (std::fabs(d.z) <= 1e-5f * glm::length(d)) return false;  // edge-on
  float t = -o.z / d.z;
  if (t < 0.f) return false;
  Vec3 p = o + d * t;
  local = Vec2(p.x, p.y);
  // Contains counts the edges as inside, so an element without area has to be ruled out
  // separately.
  if (e.rect.width <= 0.f || e.rect.height <= 0.f || !e.rect.Contains(local)) return false;
  world = Vec3(e.world * Vec4(p, 1.f));
  return true;
}
}  // namespace

UiInput::UiInput(Scene& scene) : scene_(&scene) {
  scene.AddSystem(this);
  Inputs().push_back(this);
}

UiInput::~UiInput() {
  scene_->RemoveSystem(this);
  auto& v = Inputs();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

UiInput* UiInput::For(const Scene* scene) {
  // Newest first: when a scene has several inputs, the one made last is returned.
  for (auto it = Inputs().rbegin(); it != Inputs().rend(); ++it)
    if ((*it)->scene_ == scene) return *it;
  return nullptr;
}

UiInput* UiInput::Current() { return For(Scene::Current()); }

void UiInput::InjectPointer(PointerPhase phase, Vec2 pos, PointerButton button, int framesLater) {
  Pending e{phase, pos, button, Vec2(0.f), frame_ + std::max(0, framesLater)};
  // Keep the queue ordered by due frame, events of one frame in the order given.
  auto it = std::upper_bound(queue_.begin(), queue_.end(), e.dueFrame,
                             [](int64_t f, const Pending& p) { return f < p.dueFrame; });
  queue_.insert(it, e);
}

void UiInput::InjectScroll(Vec2 pos, Vec2 delta, int framesLater) {
  Pending e{PointerPhase::Scroll, pos, PointerButton::Left, delta, frame_ + std::max(0, framesLater)};
  auto it = std::upper_bound(queue_.begin(), queue_.end(), e.dueFrame,
                             [](int64_t f, const Pending& p) { return f < p.dueFrame; });
  queue_.insert(it, e);
}

void UiInput::InjectTap(Vec2 pos) {
  InjectPointer(PointerPhase::Down, pos);
  InjectPointer(PointerPhase::Up, pos);
}

bool UiInput::InjectTap(const Node* node) {
  if (!node || !node->activeInHierarchy()) return false;
  // ScreenCenter reads the node's matrices, so the canvases must be placed for the present window
  // first.
  Layout();
  Vec2 p;
  if (!UiLayout::ScreenCenter(node, p)) return false;
  InjectTap(p);
  return true;
}

void UiInput::InjectDrag(Vec2 from, Vec2 to, int steps) {
  // At least one step, which also keeps the division below from dividing by zero. With 4 steps
  // from x = 0 to 100 the press falls in frame 0, the moves to 25, 50, 75 and 100 in frames 1 to 4
  // and the release in frame 5.
  steps = std::max(1, steps);
  InjectPointer(PointerPhase::Down, from);
  for (int i = 1; i <= steps; ++i)
    InjectPointer(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / steps), PointerButton::Left, i);
  InjectPointer(PointerPhase::Up, to, PointerButton::Left, steps + 1);
}

void UiInput::ProcessQueue() {
  // The queue is sorted by due frame, so the first event that is not due ends the pass.
  while (!queue_.empty() && queue_.front().dueFrame <= frame_) {
    // Copied and removed before it is handled, because a handler may inject events and so change
    // the queue.
    Pending e = queue_.front();
    queue_.pop_front();
    // A burst of mouse motion within one frame only needs its last position (the deltas add up).
    if (e.phase == PointerPhase::Move && !queue_.empty() && queue_.front().phase == PointerPhase::Move &&
        queue_.front().dueFrame <= frame_)
      continue;
    Handle(e);
  }
  ++frame_;
}

void UiInput::Layout() { UiLayout::Run(*scene_, WindowSize()); }

void UiInput::Handle(const Pending& e) {
  switch (e.phase) {
    case PointerPhase::Down: Press(e.position, e.button); break;
    case PointerPhase::Move: Move(e.position); break;
    case PointerPhase::Up: Release(e.position, false); break;
    case PointerPhase::Cancel: Release(e.position, true); break;
    case PointerPhase::Scroll: Scroll(e.position, e.scroll); break;
  }
}

// Lays out first, so hits match the current sizes and anchors.
std::vector<RaycastHit> UiInput::RaycastAll(Vec2 screenPos) {
  Layout();
  std::vector<RaycastHit> hits;
  std::vector<UiBatch> batches = UiGraph::Collect(*scene_);
  Vec2 size = WindowSize();
  // Batches and their elements come in drawing order, so walking both backwards yields the hits
  // front to back, and the first one is the topmost.
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    Ray ray;
    if (b->worldSpace) {
      Camera* cam = b->rootCanvas->EventCamera();
      // Without a camera there is no ray, so the canvas cannot be hit.
      if (!cam) continue;
      ray = cam->ScreenPointToRay(screenPos, size);
    } else {
      // Screen-space canvases use window pixels with y up, so y is flipped: in a window 960 high,
      // y = 100 becomes 860. The origin lies far back on z so that tilted or shifted elements are
      // still in front of it.
      ray.origin = Vec3(screenPos.x, size.y - screenPos.y, -1.0e6f);
      ray.direction = Vec3(0.f, 0.f, 1.f);
    }
    for (int i = static_cast<int>(b->elements.size()) - 1; i >= 0; --i) {
      const UiElement& e = b->elements[static_cast<size_t>(i)];
      // Such an element is passed over, and the pointer reaches what lies behind it.
      if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
      Vec2 local;
      Vec3 world;
      if (!HitElement(e, ray, local, world)) continue;
      if (!UiGraph::InsideClips(*b, e.clip, world)) continue;
      RaycastHit h;
      h.node.reset(e.node);
      h.graphic.reset(e.graphic);
      h.canvas.reset(b->rootCanvas);
      h.screenPosition = screenPos;
      h.worldPosition = world;
      h.distance = b->worldSpace ? glm::length(world - ray.origin) : 0.f;
      h.worldSpace = b->worldSpace;
      h.sortingOrder = b->sortingOrder;
      // Index within the batch: of two hits in one batch, the larger depth is in front.
      h.depth = i;
      hits.push_back(h);
    }
  }
  return hits;
}

RaycastHit UiInput::RaycastTop(Vec2 screenPos) {
  auto hits = RaycastAll(screenPos);
  return hits.empty() ? RaycastHit() : hits.front();
}

Node* UiInput::UpdateCurrent(Vec2 pos) {
  // The delta needs the old position, so it is taken before the position is overwritten.
  data_.delta = pos - data_.position;
  data_.position = pos;
  auto hits = RaycastAll(pos);
  data_.pointerCurrentRaycast = hits.empty() ? RaycastHit() : hits.front();
  Node* top = data_.pointerCurrentRaycast.gameObject();
  EnterExit(top);
  return top;
}

void UiInput::EnterExit(Node* newEnter) {
  Node* old = data_.pointerEnter.get();
  // With nothing under the pointer now, or no known previous node, everything still marked as
  // hovered is exited. The list is copied and cleared first, so handlers do not disturb the loop.
  if (!newEnter || !old) {
    auto hovered = data_.hovered;
    data_.hovered.clear();
    for (auto& w : hovered)
      if (Node* n = w.get()) ExecuteEvents::Execute(n, UiEventType::PointerExit, data_);
    data_.pointerEnter.reset(nullptr);
    if (!newEnter) return;
    old = nullptr;
  }
  if (old == newEnter) return;
  // The nearest node both chains share: nodes below it change hover state.
  Node* common = nullptr;
  // Moving from A to B, both children of one panel, exits A and enters B; the panel is the common
  // node and gets neither event.
  for (Node* a = old; a && !common; a = a->parent())
    if (newEnter->IsChildOf(a)) common = a;
  for (Node* t = old; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute(t, UiEventType::PointerExit, data_);
    auto& h = data_.hovered;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const Weak<Node>& w) { return !w || w.get() == t; }), h.end());
  }
  data_.pointerEnter.reset(newEnter);
  std::vector<Node*> chain;
  // The chain is gathered before any event is sent, then entered from the innermost node outward.
  for (Node* t = newEnter; t && t != common; t = t->parent()) chain.push_back(t);
  for (Node* t : chain) {
    data_.hovered.emplace_back(t);
    ExecuteEvents::Execute(t, UiEventType::PointerEnter, data_);
  }
}

void UiInput::Press(Vec2 pos, PointerButton button) {
  if (pressed_) Release(data_.position, false);  // a release we never heard of
  // Set only after the leftover release above, so that release still carries the old button.
  data_.button = button;
  Node* top = UpdateCurrent(pos);
  // The jump from the last known position to the press is not movement of this gesture.
  data_.delta = Vec2(0.f);
  data_.eligibleForClick = true;
  data_.dragging = false;
  data_.useDragThreshold = true;
  data_.used = false;
  data_.pressPosition = pos;
  data_.pointerPressRaycast = data_.pointerCurrentRaycast;
  pressed_ = true;

  // A node that handles only clicks still becomes the pressed node, through the fallback on the
  // next line.
  Node* pressedNode = ExecuteEvents::ExecuteHierarchy(top, UiEventType::PointerDown, data_);
  if (!pressedNode) pressedNode = ExecuteEvents::GetEventHandler(top, UiEventType::PointerClick);
  double now = Time::unscaledTime();
  // Counts presses on one node, each less than 0.3 s after the one before: presses at 0, 0.2 and
  // 0.4 s give 1, 2 and 3, since clickTime moves along with every press.
  if (pressedNode && pressedNode == data_.lastPress.get() && now - data_.clickTime < 0.3)
    ++data_.clickCount;
  else
    data_.clickCount = 1;
  data_.clickTime = now;
  data_.pointerPress.reset(pressedNode);
  data_.rawPointerPress.reset(top);
  data_.lastPress.reset(pressedNode);
  // Looked up apart from the pressed node, so a press can belong to one node and the drag to
  // another above it.
  Node* drag = ExecuteEvents::GetEventHandler(top, UiEventType::Drag);
  data_.pointerDrag.reset(drag);
  if (drag) ExecuteEvents::Execute(drag, UiEventType::InitializePotentialDrag, data_);
}

void UiInput::Move(Vec2 pos) {
  UpdateCurrent(pos);
  if (!pressed_) return;
  Node* drag = data_.pointerDrag.get();
  if (!drag) return;
  if (!data_.dragging) {
    // Measured from the press, not from the last move: with a threshold of 10, moves to 4, 8 and
    // 12 pixels begin the drag on the third, which also sends the first Drag.
    float dist = glm::length(pos - data_.pressPosition);
    if (!data_.useDragThreshold || dist >= dragThreshold) {
      ExecuteEvents::Execute(drag, UiEventType::BeginDrag, data_);
      data_.dragging = true;
    }
  }
  if (!data_.dragging) return;
  Node* press = data_.pointerPress.get();
  if (press && press != drag) {
    ExecuteEvents::Execute(press, UiEventType::PointerUp, data_);
    data_.eligibleForClick = false;
    // Cleared so that Release does not send a second PointerUp.
    data_.pointerPress.reset(nullptr);
    data_.rawPointerPress.reset(nullptr);
  }
  if (Node* d = data_.pointerDrag.get()) ExecuteEvents::Execute(d, UiEventType::Drag, data_);
}

void UiInput::Release(Vec2 pos, bool cancel) {
  // Hover is brought up to date even when no press is open.
  Node* top = UpdateCurrent(pos);
  if (!pressed_) return;
  pressed_ = false;
  if (Node* press = data_.pointerPress.get()) ExecuteEvents::Execute(press, UiEventType::PointerUp, data_);
  // Read again, because the PointerUp handler may have removed the node.
  Node* press = data_.pointerPress.get();
  // Handlers are compared, not hit elements: pressing one child of a button and releasing over
  // another still clicks when both lead to the same handler.
  Node* clickHandler = ExecuteEvents::GetEventHandler(top, UiEventType::PointerClick);
  if (!cancel && press && press == clickHandler && data_.eligibleForClick) {
    ExecuteEvents::Execute(press, UiEventType::PointerClick, data_);
  } else if (!cancel && data_.dragging && data_.pointerDrag) {
    ExecuteEvents::ExecuteHierarchy(top, UiEventType::Drop, data_);
  }
  data_.eligibleForClick = false;
  data_.pointerPress.reset(nullptr);
  data_.rawPointerPress.reset(nullptr);
  // EndDrag follows Drop, and pointerDrag is cleared last, so the drop handler can still see what
  // was dragged.
  if (data_.dragging)
    if (Node* d = data_.pointerDrag.get()) ExecuteEvents::Execute(d, UiEventType::EndDrag, data_);
  data_.dragging = false;
  data_.pointerDrag.reset(nullptr);
  // After a cancel there is no pointer left to hover with.
  if (cancel) EnterExit(nullptr);
}

void UiInput::Scroll(Vec2 pos, Vec2 delta) {
  Node* top = UpdateCurrent(pos);
  data_.scrollDelta = delta;
  ExecuteEvents::ExecuteHierarchy(top, UiEventType::Scroll, data_);
  // Reset so that later events do not carry an old scroll amount.
  data_.scrollDelta = Vec2(0.f);
}

}  // namespace eng
