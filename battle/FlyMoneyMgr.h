#pragma once
// The living money labels of the current world, released together at world clear.
#include <vector>

#include "base/Singleton.h"

class FlyMoney;

class FlyMoneyMgr : public Singleton<FlyMoneyMgr> {
 public:
  std::vector<FlyMoney*> FlyMoneySum;

  void Init() {}
  void InitMsg() {}
  void ClearMsg() {}
  void Clear();
};
