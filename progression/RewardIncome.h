#pragma once
// The income the progression rewards scale with: the whole building's money per second,
// CulMgr.GetAllIncome(1). Generated missions, money slots of the wheel and gift tips all read it
// here, at the moment they draw or pay.
//
// Tests may pin the figure, so that reward rules can be checked against a known income without
// building floors; the game never pins it.
#include <optional>

class RewardIncome {
 public:
  static double PerSecond();
  static void PinForTests(std::optional<double> incomePerSecond);

 private:
  static inline std::optional<double> pinned;
};
