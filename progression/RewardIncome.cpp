#include "progression/RewardIncome.h"

#include "battle/CulMgr.h"

double RewardIncome::PerSecond() {
  if (pinned) return *pinned;
  return CulMgr::Instance()->GetAllIncome(1);
}

void RewardIncome::PinForTests(std::optional<double> incomePerSecond) { pinned = incomePerSecond; }
