#pragma once
// Returns a tip to the pool after a given time and frees its tip slot.
#include "engine/core/Component.h"

class AutoRecycleObj : public eng::ComponentT<AutoRecycleObj> {
 public:
  int bh = 0;  // the tip slot it frees (a template value)
  float Time = 0.f;

  void LoadFields(const eng::Fields& f) override;
  void OnStart(float Time);
  void RecThis();
};
