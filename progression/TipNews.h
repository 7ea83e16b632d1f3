#pragma once
// News tips: one every 180 seconds, one at a time, only while no gift or guide tip is on screen;
// each news shows at most once per world start.
#include "progression/TipGroup.h"

class TipNews : public TipGroup {
 public:
  float curTime = 0.f;
  float spawnTime = 180.f;

  // The base Init, then room for a single news on screen.
  void Init() override;
  void InitDic() override;
  void m_Update() override;
  void ChangeShowCount(int count) override;
};
