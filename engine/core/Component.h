#pragma once
// A behaviour attached to a Node. Hooks in the order the engine calls them:
//   Awake      once, when the component first sits on a node that is active in a scene
//              (at once for AddComponent / Instantiate onto an active node, else at activation)
//   OnEnable   after Awake and whenever it becomes enabled and active in hierarchy
//   Start      once, before its first Update
//   FixedUpdate / Update / LateUpdate   while enabled and active in hierarchy
//   OnDisable  whenever it stops being enabled and active
//   OnDestroy  when it is destroyed (after OnDisable)
// Every component type that a prefab can name derives from ComponentT<T> (which gives it Clone)
// and is registered by its layer with ComponentRegistry::Add<T>().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Node;
class Scene;
class Fields;

// The per-frame hooks a component type overrides; the scene keeps only those in its frame lists.
enum ComponentHooks : uint8_t {
  kHookStart = 1,
  kHookFixedUpdate = 2,
  kHookUpdate = 4,
  kHookLateUpdate = 8,
  kHookAll = 15,
};

enum NodeTag : uint32_t {
  kNodeTagCanvasGroup = 1,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node* node() const { return node_; }
  // Same as node(): the scene object and its transform are one thing here.
  Node* gameObject() const { return node_; }
  Node* transform() const { return node_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  // Destroy was called and the end of the frame has not come yet.
  bool destroyPending() const { return destroyPending_; }
  void SetEnabled(bool on);
  // Enabled and its node active in hierarchy.
  bool isActiveAndEnabled() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;
  // Which of Start / FixedUpdate / Update / LateUpdate this type overrides (ComponentT works it
  // out at compile time; a type that derives from Component directly is taken to have them all).
  virtual uint8_t Hooks() const { return kHookAll; }
  // An address unique to the exact type (ComponentT); lets GetComponent<T> of a final T compare
  // addresses instead of casting.
  virtual const void* TypeTag() const { return nullptr; }
  // Bits a node ORs together over its components (NodeTag), so that lookups walking up the
  // hierarchy can pass nodes without the kind they look for.
  virtual uint32_t NodeTags() const { return 0; }
  // Reads serialised fields from a prefab.
  virtual void LoadFields(const Fields&) {}
  // Called on a clone after the whole tree has been copied, with the source tree's root and the
  // clone's root, so that a component can re-point references inside the tree.
  virtual void OnCloned(const Node* /*sourceRoot*/, Node* /*cloneRoot*/) {}
  // Named message (animation events, SendMessage): return true when handled.
  virtual bool OnMessage(std::string_view /*name*/) { return false; }

  // Delayed routines hosted by this component. They stop when the host is destroyed or its node
  // is deactivated. Starting runs the routine at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string name, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(const Routine& routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* AddComponent();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application events, delivered to every active component by Scene::SendApplication*.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
  // Its node has gone inactive in hierarchy since the component was last gathered into the
  // scene's frame lists: lets the frame loops check a listed component without reading its node.
  bool nodeOff_ = false;
  uint8_t hooks_ = 0;  // Hooks(), cached when the component is put on a node
};

// Simple (unqualified) name of a type, as prefabs and logs name it: "Text", "RoadControl".
std::string SimpleTypeName(const std::type_info& type);

template <class T>
const char* TypeNameOf() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name.c_str();
}

template <class T, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  const char* TypeName() const override { return TypeNameOf<T>(); }
  static inline const char kTypeTag = 0;
  const void* TypeTag() const override { return &kTypeTag; }
  uint8_t Hooks() const override {
    // &U::Hook names Component's own (empty) hook unless U or a class between overrides it; an
    // override that this class may not name (private in U) counts as an override too.
    constexpr bool start = !requires { requires std::is_same_v<decltype(&T::Start), void (Component::*)()>; };
    constexpr bool fixed = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
    constexpr bool update = !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    constexpr bool late = !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
    return (start ? kHookStart : 0) | (fixed ? kHookFixedUpdate : 0) | (update ? kHookUpdate : 0) |
           (late ? kHookLateUpdate : 0);
  }
};

}  // namespace eng

#include "engine/core/Node.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->template GetComponent<T>() : nullptr;
}
template <class T>
T* Component::AddComponent() {
  return node_ ? node_->template AddComponent<T>() : nullptr;
}
}  // namespace eng
