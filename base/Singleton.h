#pragma once
// The two singleton bases every manager derives from.
//
// Singleton<T>: a process-wide instance made on first use with T's parameterless constructor; no
// Init is called by the base. Instances live until the process ends; the only way to drop them is
// SingletonRegistry::ResetAllForTests, a test aid that gives each test a fresh world.
//
// SingletonComponent<T>: a component singleton. Instance finds an active T among the scene's
// objects, or creates a scene object named after T carrying one. A second T is destroyed with its
// scene object when it awakes (the duplicate check), with the warning "has instance destory T".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

class ISingleton {
 public:
  virtual ~ISingleton() = default;
};

class SingletonRegistry {
 public:
  // Deletes every Singleton<T> instance and forgets every SingletonComponent<T> instance, newest
  // first. Test fixtures only: the game never resets a singleton.
  static void ResetAllForTests();
  static void AddReset(std::function<void()> reset);

 private:
  static std::vector<std::function<void()>>& Resets();
};

template <class T>
class Singleton : public ISingleton {
 public:
  static T* Instance() {
    if (!_instance) {
      _instance = new T();
      SingletonRegistry::AddReset([] {
        T* old = _instance;
        _instance = nullptr;
        delete old;
      });
    }
    return _instance;
  }
  static bool HasInstance() { return _instance != nullptr; }

 protected:
  Singleton() = default;

 private:
  static inline T* _instance = nullptr;
};

template <class T>
class SingletonComponent : public eng::ComponentT<T> {
 public:
  static T* Instance() {
    if (!_Instance.get()) {
      _Instance.reset(nullptr);
      eng::Scene* scene = eng::Scene::Current();
      if (scene) {
        if (T* found = scene->FindComponent<T>(false)) {
          if (!found->destroyPending()) _Instance.reset(found);
        }
      }
      if (!_Instance.get() && scene) {
        if (!s_registered) {
          s_registered = true;
          SingletonRegistry::AddReset([] {
            _Instance.reset(nullptr);
            s_registered = false;
          });
        }
        s_creating = true;
        eng::Node* go = scene->CreateNode(eng::TypeNameOf<T>());
        T* made = go->AddComponent<T>();
        s_creating = false;
        _Instance.reset(made);
      }
      if (!s_registered) {
        s_registered = true;
        SingletonRegistry::AddReset([] {
          _Instance.reset(nullptr);
          s_registered = false;
        });
      }
    }
    return _Instance.get();
  }
  static bool HasInstance() { return _Instance.get() != nullptr; }

  bool destroyPending() const { return this->node() == nullptr || this->node()->destroyPending(); }

 protected:
  // The creation hook: the duplicate check. Subclasses that replace it call it themselves if they
  // want it (Launch does not).
  void Awake() override { DuplicateCheck(); }

  void DuplicateCheck() {
    if (s_creating) return;  // Instance is making this very component
    if (Instance() != static_cast<T*>(this)) {
      eng::Node* go = this->node();
      eng::Node::Destroy(static_cast<eng::Component*>(this));
      eng::Node::Destroy(go);
      eng::Log::Warning(std::string("has instance destory ") + eng::TypeNameOf<T>());
    }
  }

 private:
  static inline eng::Weak<T> _Instance{};
  static inline bool s_creating = false;
  static inline bool s_registered = false;
};
