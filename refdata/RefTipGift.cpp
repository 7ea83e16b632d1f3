/*
 * Copies one gift tip row into the record, reading the Chinese text through the optional getter.
 */
#include "refdata/RefTipGift.h"

void RefTipGift::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  TipGiftType = GetEnum<::TipGiftType>("TipGiftType");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
}
