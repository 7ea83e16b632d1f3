#pragma once
// The suffix shown for 1000 to the power UnitsID + 1.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefUnits : public RefRecord<RefUnits> {
 public:
  int32_t UnitsID = 0;
  std::string Part;

  std::string GetFirstKeyName() const override { return "UnitsID"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
