#pragma once
// A global upgrade: Common ones cost money, Epic ones diamonds; each level adds Profit to its ProfitType.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefUpgrade : public RefRecord<RefUpgrade> {
 public:
  int32_t Index = 0;
  ::UpgradeType UpgradeType = ::UpgradeType::Common;
  std::string Name;
  std::string NameZh;  // the same in Chinese (Lang::Pick chooses)
  std::string Icon;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)
  int32_t BaseCost = 0;
  float Profit = 0.f;
  ::ProfitType ProfitType = ::ProfitType::WeaponDamage;
  int32_t Max = 0;
  float GrindRate = 0.f;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
