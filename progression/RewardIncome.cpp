/*
 * Supplies the income figure for rewards; a pinned value takes precedence over the live one.
 */
#include "progression/RewardIncome.h"

#include "progression/ProgressionLinks.h"

double RewardIncome::PerSecond() {
  if (pinned) return *pinned;
  return ProgressionLinks::GetAllIncome(1);
}

// Passing nullopt removes the pin.
void RewardIncome::PinForTests(std::optional<double> incomePerSecond) { pinned = incomePerSecond; }
