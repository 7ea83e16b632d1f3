/*
 * Passes reports and skips on to each achievement of the group and keeps TotalProfit equal to the
 * summed Profit of its Complete rows. The sum grows as rows are added and is recounted from zero
 * after a claim.
 */
#include "progression/AchievementInfo.h"

#include "base/Send.h"
#include "progression/AchievementData.h"
#include "refdata/RefAchievement.h"

void AchievementInfo::InitAchievement(const RefAchievement* refAchievement) {
  // weak_from_this only yields a usable pointer when a shared_ptr already owns this group.
  auto data = std::make_shared<AchievementData>(weak_from_this(), refAchievement);
  if (data->State() == AchievementState::Complete) TotalProfit += refAchievement->Profit;
  dataList.push_back(std::move(data));
}

void AchievementInfo::AddAchievement(AchievementType type, int value) {
  for (const auto& data : dataList) data->AddValue(type, value);
}

void AchievementInfo::CheckProfit() {
  float sum = 0.f;
  for (const auto& data : dataList)
    if (data->State() == AchievementState::Complete) sum += data->refAchievement->Profit;
  // Both sums add the rows in list order, so an unchanged set compares exactly equal.
  if (sum != TotalProfit) {
    TotalProfit = sum;
    Send::SendMsg(SendType::AchievementProfitChange);
  }
}

void AchievementInfo::Skip() {
  for (const auto& data : dataList) data->Skip();
}
