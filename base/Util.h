#pragma once
#include "engine/core/Node.h"

class Util {
 public:
  // The T component of go, adding one first when it has none.
  template <class T>
  static T* AddMissingComponent(eng::Node* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
};
