/*
 * Copies one upgrade row into the record after the base call has received it, converting numbers
 * and enums by column name; the two Chinese texts go through the optional getter.
 */
#include "refdata/RefUpgrade.h"

void RefUpgrade::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  UpgradeType = GetEnum<::UpgradeType>("UpgradeType");
  Name = GetString("Name");
  NameZh = GetOptionalString("NameZh");
  Icon = GetString("Icon");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  BaseCost = GetInt("BaseCost");
  Profit = GetFloat("Profit");
  ProfitType = GetEnum<::ProfitType>("ProfitType");
  Max = GetInt("Max");
  GrindRate = GetFloat("GrindRate");
}
