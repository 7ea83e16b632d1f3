#pragma once
// A kill goal: its kind, its description (a format with {0} = the kill count) and the bonus it pays
// when claimed.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefAchievement : public RefRecord<RefAchievement> {
 public:
  int32_t Index = 0;
  ::AchievementType AchievementType = ::AchievementType::Attrack;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  int32_t Condition = 0;
  float Profit = 0.f;
  float Difficulty = 0.f;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
