/*
 * Empties the label list before recycling each label it held.
 */
#include "battle/FlyMoneyMgr.h"

#include "battle/FlyMoney.h"

void FlyMoneyMgr::Clear() {
  std::vector<FlyMoney*> labels = std::move(FlyMoneySum);
  FlyMoneySum.clear();
  for (FlyMoney* label : labels) label->Clear();
}
