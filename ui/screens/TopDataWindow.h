#pragma once
// The top bar with money and diamonds.
#include "ui/BaseWindowWrapper.h"

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
 public:
  // Redraws the balances.
  void SetView() {}
};
