#pragma once
// The money label over a paying shot: lives one second (its rise and fade are the template's own
// animation), then leaves the flying-money list and goes back to the pool.
#include <string>

#include "engine/core/Component.h"

class FlyMoney : public eng::ComponentT<FlyMoney> {
 public:
  // The label's text (also written to the template's text widget, when it has one).
  std::string txtMoney;
  float nowTime = 0.f;
  float maxTime = 1.f;

  void OnStart(const std::string& str);
  void ClearList();
  void Clear();

 protected:
  void Update() override;
};
