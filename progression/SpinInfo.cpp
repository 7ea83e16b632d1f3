/*
 * Turns a wheel row into an amount and credits it to the matching balance.
 */
#include "progression/SpinInfo.h"

#include "progression/CurrencyMgr.h"
#include "progression/RewardIncome.h"
#include "refdata/RefSpin.h"

double SpinInfo::GetRewardValue() const {
  // A Coin row with Value 60 pays 3000 at an income of 50 per second.
  if (refSpin->RewardType == RewardType::Coin) return RewardIncome::PerSecond() * refSpin->Value;
  return refSpin->Value;
}

void SpinInfo::GetReward() const {
  double value = GetRewardValue();
  if (refSpin->RewardType == RewardType::Diamond)
    CurrencyMgr::Instance()->AddDiamond(value);
  else
    CurrencyMgr::Instance()->AddMoney(value);
}
