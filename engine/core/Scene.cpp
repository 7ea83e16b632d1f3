#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/OwnedList.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
Scene* g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

Scene::Scene() {
  if (!g_current) g_current = this;
}

Scene::~Scene() {
  Clear();
  routines_.clear();
  systems_.clear();
  ownedSystems_.clear();
  if (g_current == this) g_current = nullptr;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  auto n = std::make_unique<Node>(std::move(name));
  if (parent) return parent->AddChild(std::move(n));
  return AddRoot(std::move(n));
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  PushRoot(std::move(node));
  raw->MarkTransformDirty();
  raw->SetSceneRecursive(this);
  // A root is gathered whole when it arrives; its activity is refreshed below either way.
  raw->listFlags_ |= Node::kListRebuild;
  if (raw->hookCount_) listsDirty_ = true;
  bool was = raw->activeInHierarchy_;
  raw->activeInHierarchy_ = !raw->activeSelf_;  // force a refresh so that hooks run
  raw->RefreshActiveInHierarchy(true);
  if (was && raw->activeSelf_) raw->RunAwakeRecursive();
  return raw;
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
  std::unique_ptr<Node> copy = original.Clone();
  Node* raw = copy.get();
  // Attach with hooks deferred until the whole tree is in place.
  raw->parent_ = parent;
  if (parent) {
    parent->PushChild(std::move(copy));
    parent->AddHookCount(raw->hookCount_);
  } else {
    PushRoot(std::move(copy));
  }
  raw->MarkTransformDirty();
  raw->SetSceneRecursive(this);
  if (raw->hookCount_) raw->FrameListSubtreeChanged();
  std::function<void(Node&, bool)> settle = [&](Node& n, bool parentActive) {
    n.activeInHierarchy_ = parentActive && n.activeSelf_;
    for (auto& ch : n.children_) settle(*ch, n.activeInHierarchy_);
  };
  settle(*raw, parent ? parent->activeInHierarchy_ : true);
  raw->RunAwakeRecursive();
  return raw;
}

bool Scene::IsRoot(const Node* node) const { return RootIndex(node) >= 0; }

int Scene::RootIndex(const Node* node) const {
  const size_t at = node->IndexIn(roots_);
  return at < roots_.size() ? static_cast<int>(at) : -1;
}

void Scene::PushRoot(std::unique_ptr<Node> node) {
  node->indexHint_ = static_cast<uint32_t>(roots_.size());
  roots_.push_back(std::move(node));
}

void Scene::MoveRoot(Node* node, int index) {
  int cur = RootIndex(node);
  if (cur < 0) return;
  auto self = std::move(roots_[static_cast<size_t>(cur)]);
  roots_.erase(roots_.begin() + cur);
  index = std::clamp(index, 0, static_cast<int>(roots_.size()));
  node->indexHint_ = static_cast<uint32_t>(index);
  roots_.insert(roots_.begin() + index, std::move(self));
  if (node->hookCount_) listsDirty_ = true;
}

std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
  int idx = RootIndex(node);
  if (idx < 0) return nullptr;
  auto self = TakeAt(roots_, static_cast<size_t>(idx));
  if (node->hookCount_) listsDirty_ = true;
  return self;
}

Node* Scene::FindNode(std::string_view name) const {
  for (auto& r : roots_)
    if (Node* n = r->FindDeep(name)) return n;
  return nullptr;
}

Node* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  Node* start = FindNode(first);
  if (!start) return nullptr;
  if (slash == std::string_view::npos) return start;
  return start->Find(path.substr(slash + 1));
}

void Scene::Clear() {
  bool was = stepping_;
  stepping_ = false;
  while (!roots_.empty()) {
    Node* last = roots_.back().get();
    Node::DestroyImmediate(last);
    if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
  }
  stepping_ = was;
}

void Scene::SendApplicationFocus(bool hasFocus) {
  std::vector<Component*> list;
  Collect(list);
  for (Component* c : list)
    if (c->enabled_ && c->awoken_ && !c->destroyPending_ && c->node_->activeInHierarchy_)
      c->OnApplicationFocus(hasFocus);
}

void Scene::SendApplicationPause(bool paused) {
  std::vector<Component*> list;
  Collect(list);
  for (Component* c : list)
    if (c->enabled_ && c->awoken_ && !c->destroyPending_ && c->node_->activeInHierarchy_) c->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
  std::vector<Component*> list;
  Collect(list);
  for (Component* c : list)
    if (c->awoken_ && !c->destroyPending_) c->OnApplicationQuit();
}

void Scene::AddSystem(SceneSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Scene::RemoveSystem(SceneSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

SceneSystem* Scene::AdoptSystem(std::unique_ptr<SceneSystem> system) {
  SceneSystem* raw = system.get();
  if (!raw) return nullptr;
  ownedSystems_.push_back(std::move(system));
  AddSystem(raw);
  return raw;
}

void Scene::Collect(std::vector<Component*>& out) const {
  out.clear();
  std::vector<const Node*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (!n->activeInHierarchy_) continue;
    for (auto& c : n->components_) out.push_back(c.get());
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
}

void Scene::RefreshFrameLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  // The new list reuses the runs of unchanged subtrees from the last one.
  std::swap(frameList_, lastFrameList_);
  std::swap(frameHooks_, lastFrameHooks_);
  frameList_.clear();
  frameHooks_.clear();
  for (auto& r : roots_) Gather(*r, 0, 0, false);
  CopyPendingRun();
  // Nearly every listed component updates: Update runs over frameList_ itself. The few with the
  // other hooks get lists of their own.
  fixedList_.clear();
  lateList_.clear();
  for (size_t i = 0; i < frameList_.size(); ++i) {
    const uint8_t hooks = frameHooks_[i];
    if (hooks & kHookFixedUpdate) fixedList_.push_back(frameList_[i]);
    if (hooks & kHookLateUpdate) lateList_.push_back(frameList_[i]);
  }
}

void Scene::CopyPendingRun() {
  if (pendingLength_ == 0) return;
  const auto from = static_cast<std::ptrdiff_t>(pendingFrom_);
  const auto to = from + static_cast<std::ptrdiff_t>(pendingLength_);
  frameList_.insert(frameList_.end(), lastFrameList_.begin() + from, lastFrameList_.begin() + to);
  frameHooks_.insert(frameHooks_.end(), lastFrameHooks_.begin() + from, lastFrameHooks_.begin() + to);
  pendingLength_ = 0;
}

// Appends the node's run: depth first, children in order. lastParentStart and parentStart are
// where the parent's run began in the last list and begins in the new one.
// Unchanged runs that follow one another in the last list are copied over in one go: the run to
// copy grows while they come, and is copied before anything else is appended.
void Scene::Gather(Node& n, size_t lastParentStart, size_t parentStart, bool rebuild) {
  const size_t start = frameList_.size() + pendingLength_;
  const size_t lastStart = lastParentStart + n.listStart_;
  n.listStart_ = static_cast<uint32_t>(start - parentStart);
  if (!n.activeInHierarchy_ || n.hookCount_ == 0) {
    // Not in the list: whatever it was, it is gathered whole once it counts again.
    n.listFlags_ = Node::kListRebuild;
    n.listLength_ = 0;
    return;
  }
  rebuild = rebuild || (n.listFlags_ & Node::kListRebuild);
  if (!rebuild && !(n.listFlags_ & Node::kListDirty) && lastStart + n.listLength_ <= lastFrameList_.size()) {
    if (pendingLength_ != 0 && pendingFrom_ + pendingLength_ != lastStart) CopyPendingRun();
    if (pendingLength_ == 0) pendingFrom_ = lastStart;
    pendingLength_ += n.listLength_;
    return;
  }
  CopyPendingRun();
  for (auto& cp : n.components_) {
    if (!cp->hooks_) continue;
    cp->nodeOff_ = false;
    freshInList_.push_back(static_cast<uint32_t>(frameList_.size()));
    frameList_.push_back(cp.get());
    frameHooks_.push_back(cp->hooks_);
  }
  // A child switched off itself is in no list; it is gathered afresh when it is switched on.
  for (size_t i = 0; i < n.children_.size(); ++i)
    if (!n.ChildOff(i)) Gather(*n.children_[i], lastStart, start, rebuild);
  n.listLength_ = static_cast<uint32_t>(frameList_.size() + pendingLength_ - start);
  n.listFlags_ = 0;
}

void Scene::StartIfDue(Component* c) {
  if (!c->started_ && c->awoken_ && c->enabled_ && !c->destroyPending_ && !c->nodeOff_) {
    c->started_ = true;
    if (c->hooks_ & kHookStart) c->Start();
  }
}

// Starts what is due in list order. A component in a run copied from the last list was started
// or could not start then, and can only have become startable by being enabled since; so unless
// one was, only the components gathered afresh are looked at. One enabled by a Start on the way
// sends the look through the rest of the list, as a pass over the whole list would have.
void Scene::RunStarts() {
  size_t from = 0;
  if (enabledSinceStarts_) {
    enabledSinceStarts_ = false;
  } else {
    size_t k = 0;
    for (; k < freshInList_.size() && !enabledSinceStarts_; ++k) StartIfDue(frameList_[freshInList_[k]]);
    if (!enabledSinceStarts_) {
      freshInList_.clear();
      return;
    }
    // Left set: one enabled before this place in the list is started on the next frame.
    from = freshInList_[k - 1] + 1;
  }
  freshInList_.clear();
  for (size_t i = from; i < frameList_.size(); ++i) StartIfDue(frameList_[i]);
}

void Scene::Step(float unscaledDt) {
  // Objects destroyed by creation hooks outside a frame go first.
  FlushDestroyed();
  stepping_ = true;
  Time::BeginFrame(unscaledDt);
  systemsCopy_ = systems_;
  for (auto* s : systemsCopy_) s->OnInput();

  RefreshFrameLists();
  RunStarts();

  fixedAccumulator_ += Time::deltaTime();
  // A small tolerance so that 0.02 s frames give exactly one step each despite float error.
  while (fixedAccumulator_ + 1e-6f >= Time::kFixedStep) {
    fixedAccumulator_ -= Time::kFixedStep;
    Time::EnterFixedStep();
    for (Component* c : fixedList_)
      if (c->started_ && c->enabled_ && !c->destroyPending_ && !c->nodeOff_) c->FixedUpdate();
    systemsCopy_ = systems_;
    for (auto* s : systemsCopy_) s->OnFixedStep();
    Time::LeaveFixedStep();
  }
  if (fixedAccumulator_ < 0.f) fixedAccumulator_ = 0.f;

  for (size_t i = 0; i < frameList_.size(); ++i) {
    if (!(frameHooks_[i] & kHookUpdate)) continue;
    Component* c = frameList_[i];
    if (c->started_ && c->enabled_ && !c->destroyPending_ && !c->nodeOff_) c->Update();
  }

  TickRoutines();
  systemsCopy_ = systems_;
  for (auto* s : systemsCopy_) s->OnLate();

  for (Component* c : lateList_)
    if (c->started_ && c->enabled_ && !c->destroyPending_ && !c->nodeOff_) c->LateUpdate();

  FlushDestroyed();
  systemsCopy_ = systems_;
  for (auto* s : systemsCopy_) s->OnEndFrame();
  stepping_ = false;
}

void Scene::QueueDestroy(Node* node) { destroyNodes_.emplace_back(node); }
void Scene::QueueDestroy(Component* component) { destroyComponents_.emplace_back(component); }

void Scene::LeaveHook() { --hookDepth_; }

void Scene::FlushPendingDestroys() {
  if (!stepping_ && hookDepth_ == 0) FlushDestroyed();
}

void Scene::FlushDestroyed() {
  bool wasStepping = stepping_;
  stepping_ = false;  // destruction runs now
  // Destroying may queue further objects (OnDestroy hooks); loop until quiet.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& w : comps) {
      if (Component* c = w.get()) {
        c->destroyPending_ = false;
        Node::Destroy(c);
      }
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& w : nodes)
      if (Node* n = w.get()) Node::DestroyImmediate(n);
  }
  stepping_ = wasStepping;
}

// ---------------------------------------------------------------- routines

namespace {
void StopState(const std::shared_ptr<detail::RoutineState>& s) {
  if (!s) return;
  s->stopped = true;
  if (s->child) StopState(s->child);
}
}  // namespace

void Scene::AddRoutine(std::shared_ptr<detail::RoutineState> state) { routines_.push_back(std::move(state)); }

namespace {

using detail::RoutineState;
using detail::WaitKind;

bool HostAlive(const RoutineState& s) {
  Component* h = s.host.get();
  return h && !h->node()->destroyPending() && h->node()->activeInHierarchy();
}

// Advances one routine chain; returns false when the top routine is over.
bool TickChain(RoutineState& s) {
  if (s.finished || s.stopped) return false;
  bool ready = false;
  switch (s.wait) {
    case WaitKind::None: ready = true; break;
    case WaitKind::Seconds: ready = Time::frameCount() >= s.wakeFrame && Time::time() + 1e-9 >= s.wakeAt; break;
    case WaitKind::Realtime:
      ready = Time::frameCount() >= s.wakeFrame && Time::unscaledTime() + 1e-9 >= s.wakeAt;
      break;
    case WaitKind::Frame: ready = Time::frameCount() >= s.wakeFrame; break;
    case WaitKind::Child: {
      auto child = s.child;
      if (child) TickChain(*child);
      ready = !child || child->finished || child->stopped;
      if (ready) s.child.reset();
      break;
    }
  }
  if (ready) detail::Resume(s);
  return !(s.finished || s.stopped);
}

}  // namespace

void Scene::TickRoutines() {
  // Routines started while these run wait for the next frame; none is removed before the sweep
  // below, so the states stay owned by the list while the loop looks at them.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->finished || s->stopped) continue;
    if (!HostAlive(*s)) {
      s->stopped = true;
      continue;
    }
    TickChain(*s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& s) { return (s->finished || s->stopped) && !s->running; }),
                  routines_.end());
}

void Scene::StopRoutinesOf(const Component* host) {
  if (!host->node() || !host->node()->mayHostRoutines_) return;
  for (auto& s : routines_)
    if (s->host.get() == host) StopState(s);
}

void Scene::StopRoutinesNamed(const Component* host, std::string_view name) {
  for (auto& s : routines_)
    if (s->host.get() == host && s->name == name) StopState(s);
}

void Scene::StopRoutinesOf(Node* node) {
  if (!node->mayHostRoutines_) return;
  bool any = false;
  for (auto& s : routines_) {
    Component* h = s->host.get();
    if (h && h->node() == node) {
      StopState(s);
      any = true;
    }
  }
  node->mayHostRoutines_ = any;
}

// ---------------------------------------------------------------- Component routine API

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
  auto state = routine.state();
  if (!state) return {};
  if (!node_ || !node_->scene() || !node_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + this->name() + "' is inactive!");
    return {};
  }
  if (state->started) {
    Log::Warning("StartRoutine: routine already started");
    return RoutineHandle(state);
  }
  state->name = std::move(name);
  state->host.reset(this);
  node_->mayHostRoutines_ = true;
  node_->scene()->AddRoutine(state);
  detail::Resume(*state);
  return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto s = handle.lock();
  if (s && s->host.get() == this) StopState(s);
}

void Component::StopRoutine(const Routine& routine) {
  auto s = routine.state();
  if (s && s->host.get() == this) StopState(s);
}

void Component::StopRoutine(std::string_view name) {
  if (node_ && node_->scene()) node_->scene()->StopRoutinesNamed(this, name);
}

void Component::StopAllRoutines() {
  if (node_ && node_->scene()) node_->scene()->StopRoutinesOf(this);
}

}  // namespace eng
