#pragma once
// The camera and the holder node it hangs on; the building view turns the holder.
#include <string>

#include "base/Singleton.h"
#include "engine/core/Object.h"

namespace eng {
class Component;
class Node;
}  // namespace eng

class CameraMgr : public Singleton<CameraMgr> {
 public:
  std::string FName = "CameraF";
  eng::Weak<eng::Node> F;
  int level = 0;
  eng::Node* CameraTrans = nullptr;
  eng::Component* camera = nullptr;

  void Init();
  void InitModel();
  void Clear();
  void InitMsg() {}
  void ClearMsg() {}
};
