/*
 * Copies one guide tip row into the record after the base call has received it; only the Chinese
 * text goes through the optional getter.
 */
#include "refdata/RefTipGuide.h"

void RefTipGuide::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  TipGuideType = GetEnum<::TipGuideType>("TipGuideType");
  IconStr = GetString("IconStr");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  TipGuildShowType = GetEnum<::TipGuildShowType>("TipGuildShowType");
  Time = GetFloat("Time");
}
