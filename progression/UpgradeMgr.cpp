/*
 * Wraps each loaded RefUpgrade record in an UpgradeInfo, grouped by tab, and answers list and
 * bonus queries from those groups. The table must be loaded before Init, which only reads
 * cacheMap.
 */
#include "progression/UpgradeMgr.h"

#include "refdata/RefUpgrade.h"

void UpgradeMgr::Init() { InitDic(); }

void UpgradeMgr::InitDic() {
  // Appends without checking for earlier entries, so a second run without Clear would count every
  // upgrade twice.
  for (const auto& entry : RefUpgrade::cacheMap) {
    const RefUpgrade* row = entry.ref.get();
    TypeList* tab = FindList(row->UpgradeType);
    if (!tab) {
      upgradeDic.push_back(TypeList{row->UpgradeType, {}});
      // Taken after push_back, which may move the vector's elements; the pointer is used only
      // within this pass.
      tab = &upgradeDic.back();
    }
    tab->list.push_back(std::make_unique<UpgradeInfo>(row));
  }
}

void UpgradeMgr::Clear() { upgradeDic.clear(); }

UpgradeMgr::TypeList* UpgradeMgr::FindList(UpgradeType type) {
  for (auto& tab : upgradeDic)
    if (tab.type == type) return &tab;
  return nullptr;
}

const UpgradeMgr::TypeList* UpgradeMgr::FindList(UpgradeType type) const {
  for (const auto& tab : upgradeDic)
    if (tab.type == type) return &tab;
  return nullptr;
}

std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
  std::vector<UpgradeInfo*> out;
  if (const TypeList* tab = FindList(type)) {
    out.reserve(tab->list.size());
    for (const auto& info : tab->list) out.push_back(info.get());
  }
  return out;
}

// Rows of 0.5 at level 3 and 0.25 at level 2 give 1.5 + 0.5 = 2.
float UpgradeMgr::GetProfit(ProfitType type) const {
  float total = 0.f;
  for (const auto& tab : upgradeDic)
    for (const auto& info : tab.list)
      if (info->refUpgrade->ProfitType == type) total += info->refUpgrade->Profit * static_cast<float>(info->Lv());
  return total;
}

void UpgradeMgr::ResetAll() {
  for (auto& tab : upgradeDic)
    for (auto& info : tab.list) info->InitData();
}
