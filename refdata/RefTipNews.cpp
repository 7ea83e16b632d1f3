/*
 * Copies one news row into the record, with both Chinese texts read through the optional getter.
 */
#include "refdata/RefTipNews.h"

void RefTipNews::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  Title = GetString("Title");
  TitleZh = GetOptionalString("TitleZh");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
}
