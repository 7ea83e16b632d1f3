/*
 * Fills a mission record from one table row, finding cells by column name.
 */
#include "refdata/RefMission.h"

void RefMission::LoadByLine(const TableRow& _value, int _line) {
  // Must run first: the reads below take their cells from the row it sets.
  RefBase::LoadByLine(_value, _line);
  MissionId = GetInt("MissionId");
  MissionType = GetEnum<::MissionType>("MissionType");
  MissionMethod = GetEnum<::MissionMethod>("MissionMethod");
  FactorId = GetInt("FactorId");
  Condition = GetInt("Condition");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  RewardType = GetEnum<::RewardType>("RewardType");
  RewardValue = GetInt("RewardValue");
}
