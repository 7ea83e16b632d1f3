#pragma once
// Long-term kill goals, grouped by type in table order. Enemies report kills as AddAchievement
// (Kill for every kill, Kill_1..Kill_10 for floors 0..9); the player claims a reached goal in the
// achievement window. Progress is global: it does not depend on the world.
#include <memory>
#include <utility>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"
#include "refdata/RefEnums.h"

class AchievementData;
class AchievementInfo;

class AchievementMgr : public Singleton<AchievementMgr> {
 public:
  // Type -> group, in the order the table first named each type.
  std::vector<std::pair<AchievementType, std::shared_ptr<AchievementInfo>>> infoDic;

  void Init();
  void InitDic();
  void Clear();
  void InitMsg();
  void ClearMsg();
  // Bus handler: (AchievementType, int value).
  void OnAddAchievement(const Objs& objs);
  // The claimed bonus of the kill groups (Kill to Kill_10): a plain sum, 0 when nothing is claimed.
  float GetProfit() const;
  // Every achievement, group by group in dictionary order.
  std::vector<std::shared_ptr<AchievementData>> GetDataList() const;
  // Achievements reached and not yet claimed: the achievement button's badge.
  int GetCanCompleteCount() const;
  // The group of a type, or nullptr.
  AchievementInfo* GetInfo(AchievementType type) const;
};
