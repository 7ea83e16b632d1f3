#pragma once
// One global upgrade's live state: its table row and its level. Levels are shared by both worlds
// (the key carries no world number) and change only through Upgrade.
#include <string>

#include "refdata/RefUpgrade.h"

class UpgradeInfo {
 public:
  static constexpr const char* UPGRADE_LV_KEY = "{0}_UpgradeLv";

  // Table rows live for the whole process, so the row is held by pointer.
  const RefUpgrade* refUpgrade = nullptr;
  int m_Lv = 0;

  explicit UpgradeInfo(const RefUpgrade* row);

  // Re-reads the level from the store, keeping the current level when the key is missing.
  void InitData();

  int Lv() const { return m_Lv; }
  void SetLv(int value);

  bool IsMax() const;
  float GetLvProgress() const;
  // Price of the next level: diamonds for Epic rows, money for Common rows.
  double GetCost() const;
  bool CanUpgrade() const;
  // Bonus of `_lv` levels, or of the current level when `_lv` is 0.
  float GetProfit(int _lv) const;
  // The same bonus as the upgrade window shows it ("+5%", "+2 min", or "" for other kinds).
  std::string GetProfitStr(int _lv) const;
  // Buys one level. No affordability or maximum check: callers ask CanUpgrade or
  // CanFreeUpgradeCount first. A free level (after a rewarded ad) touches no balance.
  void Upgrade(bool isFree);
  // 1 when a free level may be offered (below the maximum and not affordable), else 0.
  int CanFreeUpgradeCount() const;
  void ResetAll();

 private:
  std::string LvKey() const;
};
