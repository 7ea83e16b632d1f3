#pragma once
// The global upgrades of the upgrade window, by tab (Common: money, Epic: diamonds), and the total
// bonus of each kind that the balance formulas, the timed boosts, the flying reward and the tips
// read. Rebuilt from the table and the stored levels at every world start.
#include <memory>
#include <vector>

#include "base/Singleton.h"
#include "progression/UpgradeInfo.h"
#include "refdata/RefEnums.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
 public:
  // One tab's upgrades in table order. The tabs themselves keep the order in which the table
  // first names them, so totals add up in the same order every time.
  struct TypeList {
    UpgradeType type;
    std::vector<std::unique_ptr<UpgradeInfo>> list;
  };
  std::vector<TypeList> upgradeDic;

  void Init();
  void InitDic();
  void Clear();
  void InitMsg() {}
  void ClearMsg() {}

  // The tab's upgrades (empty for a tab without rows). The pointers stay valid until Clear.
  std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;
  // Sum over both tabs of Profit x Lv for the rows of that kind.
  float GetProfit(ProfitType type) const;
  void ResetAll();

 private:
  TypeList* FindList(UpgradeType type);
  const TypeList* FindList(UpgradeType type) const;
};
