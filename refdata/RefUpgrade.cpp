#include "refdata/RefUpgrade.h"

void RefUpgrade::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  UpgradeType = GetEnum<::UpgradeType>("UpgradeType");
  Name = GetString("Name");
  Icon = GetString("Icon");
  Desc = GetString("Desc");
  BaseCost = GetInt("BaseCost");
  Profit = GetFloat("Profit");
  ProfitType = GetEnum<::ProfitType>("ProfitType");
  Max = GetInt("Max");
  GrindRate = GetFloat("GrindRate");
}
