/*
 * Fills one achievement record from the current table row.
 */
#include "refdata/RefAchievement.h"

void RefAchievement::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  // The leading :: is needed because the field hides the enumeration of the same name.
  AchievementType = GetEnum<::AchievementType>("AchievementType");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  Condition = GetInt("Condition");
  Profit = GetFloat("Profit");
  Difficulty = GetFloat("Difficulty");
}
