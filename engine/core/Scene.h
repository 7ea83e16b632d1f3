#pragma once
// The running scene: owns the root nodes and steps them one frame at a time.
//
// Order of one Step(dt):
//   1. the frame clock advances (Time)
//   2. systems' input phase (pointer events reach the UI)
//   3. Start of every component that has not started yet (hierarchy order)
//   4. the fixed step, 0.02 s at a time, as often as the elapsed scaled time calls for:
//      every component's FixedUpdate, then systems' fixed phase
//   5. every active component's Update, in hierarchy order (depth first, roots in order)
//   6. routines whose wait is over resume
//   7. systems' late phase (tweens advance)
//   8. every active component's LateUpdate
//   9. objects destroyed during the frame are freed
// Components created during a frame start and update from the next frame on.
//
// The frame lists (steps 3-8) hold only components whose type overrides the hook, in hierarchy
// order; they are gathered again only after the hierarchy, an activation or a component list
// changed, and then only the changed subtrees are walked: the others' runs are copied over.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

namespace detail {
struct RoutineState;
}

// A per-frame service hooked into the scene's step (tweens, UI input, ...).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep() {}
  virtual void OnLate() {}
  virtual void OnEndFrame() {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that game code sees (the last one made current; nullptr when none).
  static Scene* Current();
  static void SetCurrent(Scene* scene);

  // ---- nodes
  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* AddRoot(std::unique_ptr<Node> node);
  // Clones a template into the scene under parent (nullptr: as a root), keeping the template's
  // local transform; Awake runs on the clone's components.
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  bool IsRoot(const Node* node) const;
  int RootIndex(const Node* node) const;
  void MoveRoot(Node* node, int index);
  // First node with this name, depth first from the roots in order; inactive nodes included.
  Node* FindNode(std::string_view name) const;
  // A path whose first segment names any node (as FindNode), the rest a child path; "#N" picks a child.
  Node* FindPath(std::string_view path) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // Destroys every root now (end of a run, test tear-down).
  void Clear();

  // ---- stepping
  void Step(float unscaledDt);
  bool IsStepping() const { return stepping_; }
  // True while destruction must wait: during a step, or inside a creation hook (Awake/OnEnable).
  bool DefersDestroy() const { return stepping_ || hookDepth_ > 0; }
  // Brackets a creation hook. What the hooks destroy outside a frame is freed at the start of the
  // next Step (or by FlushPendingDestroys), so pointers returned by AddComponent stay valid until then.
  void EnterHook() { ++hookDepth_; }
  void LeaveHook();
  void FlushPendingDestroys();
  float fixedAccumulator() const { return fixedAccumulator_; }

  // ---- application events (focus lost / gained, quit), to every active and enabled component
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // ---- systems
  void AddSystem(SceneSystem* system);
  void RemoveSystem(SceneSystem* system);
  // Hands a system to the scene: it is added and lives until the scene goes. Lets a service be
  // made lazily per scene without outliving it (a later scene may reuse the address).
  SceneSystem* AdoptSystem(std::unique_ptr<SceneSystem> system);
  // The first adopted system of type T, or nullptr.
  template <class T>
  T* FindSystem() const;

  // ---- routines (used by Component)
  void AddRoutine(std::shared_ptr<detail::RoutineState> state);
  void StopRoutinesOf(const Component* host);
  void StopRoutinesOf(Node* node);
  void StopRoutinesNamed(const Component* host, std::string_view name);
  size_t RoutineCount() const { return routines_.size(); }

  // ---- engine internals
  std::unique_ptr<Node> TakeRoot(Node* node);
  void PushRoot(std::unique_ptr<Node> node);
  void QueueDestroy(Node* node);
  void QueueDestroy(Component* component);

 private:
  friend class Node;
  friend class Component;
  // Every component on an active node, in hierarchy order (application events).
  void Collect(std::vector<Component*>& out) const;
  // Gathers the frame lists again when something changed since the last time.
  void RefreshFrameLists();
  void Gather(Node& node, size_t lastParentStart, size_t parentStart, bool rebuild);
  void CopyPendingRun();
  void RunStarts();
  static void StartIfDue(Component* c);
  void TickRoutines();
  void FlushDestroyed();

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<SceneSystem*> systems_;
  std::vector<std::unique_ptr<SceneSystem>> ownedSystems_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<Weak<Node>> destroyNodes_;
  std::vector<Weak<Component>> destroyComponents_;
  // Components with any frame hook on active nodes, in hierarchy order (Update runs over this
  // list), and below those with FixedUpdate and with LateUpdate.
  std::vector<Component*> frameList_;
  std::vector<Component*> lastFrameList_;
  // The hooks of each entry of the lists above, so that splitting them reads no component.
  std::vector<uint8_t> frameHooks_;
  std::vector<uint8_t> lastFrameHooks_;
  // Where in frameList_ the components gathered afresh (not copied from the last list) since the
  // last RunStarts sit, in list order.
  std::vector<uint32_t> freshInList_;
  // A component of this scene was enabled since the last RunStarts.
  bool enabledSinceStarts_ = true;
  std::vector<Component*> fixedList_;
  std::vector<Component*> lateList_;
  // A stretch of lastFrameList_ that Gather has yet to copy to the end of frameList_.
  size_t pendingFrom_ = 0;
  size_t pendingLength_ = 0;
  std::vector<SceneSystem*> systemsCopy_;
  bool listsDirty_ = true;
  float fixedAccumulator_ = 0.f;
  bool stepping_ = false;
  int hookDepth_ = 0;
};

template <class T>
T* Scene::FindSystem() const {
  for (auto& s : ownedSystems_)
    if (T* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (auto& r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& r : roots_) r->CollectComponentsInChildren<T>(includeInactive, out);
  return out;
}

}  // namespace eng
