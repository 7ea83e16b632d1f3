#pragma once
// The camera and the holder node it hangs on; the building view turns the holder.
#include <string>

#include "base/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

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

  // The camera rises with the floor the player looks at: its template height plus that floor's
  // height, reached over `seconds` (at once for 0 or less).
  void FrameHeight(float floorY, float seconds);
  // The camera's place on its holder as the template has it, before any framing.
  eng::Vec3 basePos{0.f};

 private:
  eng::TweenHandle frameTween_;
};
