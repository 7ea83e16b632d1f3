#pragma once
// One achievement: a table row counting reported kills of its type until its condition is met.
// Progress and state are saved per row and shared by both worlds.
#include <memory>

#include "progression/AchievementState.h"
#include "refdata/RefEnums.h"

class AchievementInfo;
class RefAchievement;

class AchievementData {
 public:
  static constexpr const char* ACHIEVEMENT_CUR_VALUE_KEY = "AchievementCurValue_{0}";
  static constexpr const char* ACHIEVEMENT_STATE_KEY = "AchievementState_{0}";

  AchievementData(std::weak_ptr<AchievementInfo> info, const RefAchievement* ref);

  // The group that owns it; it may be gone once the world is cleared.
  std::weak_ptr<AchievementInfo> achInfo;
  const RefAchievement* refAchievement = nullptr;
  int m_curValue = 0;
  AchievementState m_state = AchievementState::Doing;

  int CurValue() const { return m_curValue; }
  void SetCurValue(int value);
  AchievementState State() const { return m_state; }
  void SetState(AchievementState value);

  void InitData();
  // Difficulty x Condition in single precision, truncated.
  int GetCondition() const;
  void AddValue(AchievementType type, int value);
  bool CanComplete() const;
  // Claims it (only when it can be claimed) and lets the group recount its bonus.
  void Complete();
  void Skip();
  float GetProgress() const;

 private:
  std::string Key(const char* pattern) const;
};
