#pragma once
// One slot of the prize wheel.
class RefSpin;

class SpinInfo {
 public:
  explicit SpinInfo(const RefSpin* ref) : refSpin(ref) {}

  const RefSpin* refSpin = nullptr;

  // Money slots: Value seconds of the building's income right now; diamond slots: Value.
  double GetRewardValue() const;
  // Pays GetRewardValue(): diamonds through AddDiamond, money through AddMoney (an Earn report).
  void GetReward() const;
};
