#pragma once
// Guide tips: every 120 seconds one available hint (cool-down over, not Research or Farm) is
// picked at random. Cool-downs and the check timer stand still while two hints are on screen.
#include "progression/TipGroup.h"

class TipGuide : public TipGroup {
 public:
  float curRandomTime = 0.f;
  float randomTime = 120.f;

  void InitDic() override;
  void m_Update() override;
  void ChangeShowCount(int count) override;
};
