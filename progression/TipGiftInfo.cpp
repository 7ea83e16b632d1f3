/*
 * Ties a gift tip to its row and group, and prices it as a random stretch of the building's
 * income.
 */
#include "progression/TipGiftInfo.h"

#include "base/ToolMgr.h"
#include "progression/RewardIncome.h"
#include "progression/TipGift.h"
#include "refdata/RefTipGift.h"

void TipGiftInfo::Init(TipGift* _tipGift, TipType _type, const RefTipGift* _refTipGift) {
  TipInfo::Init(_type);
  tipGift = _tipGift;
  refTipGift = _refTipGift;
}

void TipGiftInfo::Use() {}

// Lowering the count lets the timers of a full group run again.
void TipGiftInfo::Recycle() {
  canUse = true;
  if (tipGift) tipGift->ChangeShowCount(-1);
}

void TipGiftInfo::m_Update() {}

std::string TipGiftInfo::GetIconStr(bool /*isBtnIcon*/, int /*_factoryID*/) {
  if (refTipGift && refTipGift->TipGiftType == TipGiftType::GoldProduct) return "Upgrade_MineralTreasure";
  return "chest_16";
}

// At an income of 100 and r = 20, a gold item gives 6000 and a cash gift 600. Each call draws
// again, so keep the result.
double TipGiftInfo::GetRewardCount() {
  int r = ToolMgr::RangeWithMax(10, 29);
  double f = refTipGift && refTipGift->TipGiftType == TipGiftType::GoldProduct ? 3.0 : 0.3;
  return RewardIncome::PerSecond() * r * f;
}
