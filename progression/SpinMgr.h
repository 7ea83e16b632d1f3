#pragma once
// The prize wheel: one reward per spin, drawn by weight from the wheel table. Rebuilt at every
// world start; nothing of it is saved.
#include <memory>
#include <vector>

#include "base/Singleton.h"

class SpinInfo;

class SpinMgr : public SingletonComponent<SpinMgr> {
 public:
  std::vector<std::shared_ptr<SpinInfo>> infoList;
  int totalProbability = 0;

  void Init();
  void InitDic();
  void Clear();
  void InitMsg() {}
  void ClearMsg() {}
  // Index of the winning row: r from 1 to the total weight, the first row whose running weight
  // reaches it; the last row if the weights changed since the wheel was built; 0 for an empty wheel.
  int GetSpinIndex() const;
  // The slot whose row has `index`, or nullptr (an empty wheel has none to pay).
  std::shared_ptr<SpinInfo> GetSpinInfo(int index) const;
};
