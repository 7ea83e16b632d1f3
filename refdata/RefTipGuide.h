#pragma once
// A guide tip: which feature it points at, its picture, its text and its cool-down in seconds.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefTipGuide : public RefRecord<RefTipGuide> {
 public:
  int32_t Index = 0;
  ::TipGuideType TipGuideType = ::TipGuideType::Upgrade;
  std::string IconStr;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  ::TipGuildShowType TipGuildShowType = ::TipGuildShowType::Sigle;
  float Time = 0.f;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
