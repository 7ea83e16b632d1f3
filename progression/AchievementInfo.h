#pragma once
// The achievements of one type, and the bonus their claimed rows add up to.
#include <memory>
#include <vector>

#include "refdata/RefEnums.h"

class AchievementData;
class RefAchievement;

class AchievementInfo : public std::enable_shared_from_this<AchievementInfo> {
 public:
  std::vector<std::shared_ptr<AchievementData>> dataList;
  float TotalProfit = 0.f;

  // Adds the row's achievement; an already claimed one counts into the bonus at once.
  void InitAchievement(const RefAchievement* refAchievement);
  void AddAchievement(AchievementType type, int value);
  // Recounts the claimed bonus; AchievementProfitChange when it moved.
  void CheckProfit();
  void Skip();
};
