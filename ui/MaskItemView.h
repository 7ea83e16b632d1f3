#pragma once
// A dimming mask shown directly behind a window, reused from a pool of masks.
#include "engine/core/Object.h"
#include "ui/WindowEnums.h"

namespace eng {
class Node;
}

class MaskItemView {
 public:
  explicit MaskItemView(eng::Node* item);
  eng::Weak<eng::Node> ItemGO;
  UIMaskState State = UIMaskState::None;
  // Puts the mask under the window's parent, just behind the window, and shows it.
  void SetData(eng::Node* winTR);
  void ClearData();
};
