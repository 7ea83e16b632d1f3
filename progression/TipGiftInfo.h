#pragma once
// A gift tip: a cash gift or a gold item, paying money scaled to the building's income.
#include "progression/TipInfo.h"

class RefTipGift;
class TipGift;

class TipGiftInfo : public TipInfo {
 public:
  void Init(TipGift* _tipGift, TipType _type, const RefTipGift* _refTipGift);

  TipGift* tipGift = nullptr;
  const RefTipGift* refTipGift = nullptr;

  // A gift tip is never used up: the same one may show again at once.
  void Use() override;
  void Recycle() override;
  void m_Update() override;
  std::string GetIconStr(bool isBtnIcon, int _factoryID) override;
  // income per second x r x f, r from 10 to 29, f 3 for a gold item and 0.3 otherwise; the gift
  // windows draw it once when they open.
  double GetRewardCount();
};
