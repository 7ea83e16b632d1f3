#pragma once
// A CEO the player can hire: skills are RefCEOSkill indexes separated by ",".
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefCEO : public RefRecord<RefCEO> {
 public:
  int32_t Index = 0;
  std::string Name;
  std::string NameZh;  // the same in Chinese (Lang::Pick chooses)
  std::string Skills;
  int32_t Probability = 0;
  int32_t Cost = 0;
  std::string Icon;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  int32_t BuildingID = 0;
  std::string BuildingName;
  std::string BuildingNameZh;  // the same in Chinese (Lang::Pick chooses)

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
