#pragma once
// One CEO skill: the bonus kind and the amount it adds per CEO level.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefCEOSkill : public RefRecord<RefCEOSkill> {
 public:
  int32_t Index = 0;
  ::CEOSkillType CEOSkillType = ::CEOSkillType::AwayTime;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  float Add = 0.f;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
