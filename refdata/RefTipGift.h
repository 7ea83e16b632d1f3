#pragma once
// A gift tip and its text.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefTipGift : public RefRecord<RefTipGift> {
 public:
  int32_t Index = 0;
  ::TipGiftType TipGiftType = ::TipGiftType::None;
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
