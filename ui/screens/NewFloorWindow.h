#pragma once
// The new-floor notice.
#include "ui/BaseWindowWrapper.h"

class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
 public:
  // Shows the enemy model of the current world.
  void SetModel() {}
};
