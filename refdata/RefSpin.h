#pragma once
// One prize-wheel slot: money slots pay Value seconds of income, diamond slots Value diamonds;
// Probability is its weight.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefSpin : public RefRecord<RefSpin> {
 public:
  int32_t Index = 0;
  ::RewardType RewardType = ::RewardType::Coin;
  int32_t Value = 0;
  int32_t Probability = 0;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
