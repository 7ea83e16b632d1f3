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
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Node;
class Scene;
class Fields;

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
  void SetEnabled(bool on);
  // Enabled and its node active in hierarchy.
  bool isActiveAndEnabled() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;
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
