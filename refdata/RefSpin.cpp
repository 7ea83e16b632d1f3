/*
 * Fills a wheel slot from its row; an unknown RewardType is logged and becomes enum value zero.
 */
#include "refdata/RefSpin.h"

void RefSpin::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  RewardType = GetEnum<::RewardType>("RewardType");
  Value = GetInt("Value");
  Probability = GetInt("Probability");
}
