#pragma once
// A mission handed out once, in table order; Desc is a format ({0} the target, or {0} the floor and
// {1} the target when FactorId is set).
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefMission : public RefRecord<RefMission> {
 public:
  int32_t MissionId = 0;
  ::MissionType MissionType = ::MissionType::Null;
  ::MissionMethod MissionMethod = ::MissionMethod::Global;
  int32_t FactorId = 0;
  int32_t Condition = 0;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  ::RewardType RewardType = ::RewardType::Coin;
  int32_t RewardValue = 0;

  std::string GetFirstKeyName() const override { return "MissionId"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
