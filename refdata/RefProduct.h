#pragma once
// The income speed factor of a floor level.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefProduct : public RefRecord<RefProduct> {
 public:
  int32_t Lv = 0;
  float Speed = 0.f;

  std::string GetFirstKeyName() const override { return "Lv"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
