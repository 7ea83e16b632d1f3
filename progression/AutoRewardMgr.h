#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class AutoRewardMgr : public Singleton<AutoRewardMgr> {
 public:
  // Double income time bought in the shop, seconds.
  double m_shopBoostTime = 0.0;
  void Init() {}
  void Clear() {}
  void Update() {}
};
