/*
 * Draws unhired CEOs by weight, charges diamonds through CurrencyMgr and keeps one bonus total per
 * skill kind. A hire ends in CEOInfo::Upgrade, whose CEOUpgrade broadcast comes back to this
 * manager and rebuilds the totals, so the hiring code never touches them itself. That loop works
 * only while the handler is registered, between InitMsg and ClearMsg.
 */
#include "progression/CEOMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "base/ToolMgr.h"
#include "engine/log/Log.h"
#include "progression/CurrencyMgr.h"

void CEOMgr::SetHireCount(int value) {
  m_hireCount = value;
  LocalSave::SetInt(HIRE_CEO_COUNT_KEY, value);
}

void CEOMgr::Init() {
  m_hireCount = LocalSave::GetInt(HIRE_CEO_COUNT_KEY, 0);
  InitList();
  InitMsg();
}

void CEOMgr::InitList() {
  infoList.clear();
  for (const auto& entry : RefCEO::cacheMap) infoList.push_back(std::make_unique<CEOInfo>(entry.ref.get()));
  RefreshAddition();
}

void CEOMgr::Clear() { ClearMsg(); }

void CEOMgr::InitMsg() { Send::RegisterMsg(SendType::CEOUpgrade, BroadcastCallBack(this, &CEOMgr::CEOUpgrade)); }

void CEOMgr::ClearMsg() { Send::UnregisterMsg(SendType::CEOUpgrade, BroadcastCallBack(this, &CEOMgr::CEOUpgrade)); }

void CEOMgr::CEOUpgrade(const Objs&) { RefreshAddition(); }

double CEOMgr::GetHireCost(int buidingID) const {
  const int n = buidingID != 0 ? buidingID : HireCount();
  return 20.0 * n;
}

bool CEOMgr::CanHire(int buidingID) const { return CurrencyMgr::Instance()->Diamond() >= GetHireCost(buidingID); }

bool CEOMgr::HasCEOLock() const {
  return std::any_of(infoList.begin(), infoList.end(), [](const auto& info) { return info->Lv() < 1; });
}

// With weights 10, 30 and 60, r = 10 gives the first candidate, 11 to 40 the second and 41 to 100
// the third. A weight of 0 adds nothing to the sum, so with r at 1 or more such a candidate is not
// picked.
CEOInfo* CEOMgr::PickByWeight(const std::vector<CEOInfo*>& candidates, int r) {
  int64_t running = 0;
  for (CEOInfo* info : candidates) {
    running += info->refCEO->Probability;
    if (running >= r) return info;
  }
  return nullptr;
}

void CEOMgr::RandomHire(bool fix) {
  if (!CanHire(0) && !fix) return;
  std::vector<CEOInfo*> candidates;
  int64_t total = 0;
  for (const auto& info : infoList) {
    if (info->Lv() <= 0) {
      candidates.push_back(info.get());
      total += info->refCEO->Probability;
    }
  }
  if (candidates.empty()) return;

  // The pick is settled before paying so that a table whose weights give nothing to draw costs
  // the player nothing; paying first would not change the draw.
  const bool firstHire = (fix ? HireCount() : HireCount() + 1) == 1;
  CEOInfo* chosen = nullptr;
  if (firstHire) {
    chosen = candidates.front();
  } else {
    // The weights are summed in 64 bits and capped here because the draw takes an int.
    const int top = static_cast<int>(std::min<int64_t>(total, INT_MAX - 1));
    chosen = PickByWeight(candidates, ToolMgr::RangeWithMax(1, top));
  }
  if (!chosen) {
    eng::Log::Error("No CEO can be drawn: the unhired CEOs have no hire weight");
    return;
  }
  if (!fix) {
    CurrencyMgr* currency = CurrencyMgr::Instance();
    // Priced with the count before it goes up, the same one CanHire tested: at 0 the hire costs
    // nothing, the next costs 20, then 40.
    currency->SetDiamond(currency->Diamond() - 20.0 * HireCount());
    SetHireCount(HireCount() + 1);
  }
  chosen->Upgrade(true);
}

// Only null is checked here; CanHire with the same building id is the matching price test. A CEO
// with building id 0 is priced by the hire count, but the count does not go up.
void CEOMgr::HireCEO(CEOInfo* ceoInfo) {
  if (!ceoInfo) return;
  const int id = ceoInfo->refCEO->BuildingID;
  const int n = id != 0 ? id : HireCount();
  CurrencyMgr* currency = CurrencyMgr::Instance();
  currency->SetDiamond(currency->Diamond() - 20.0 * n);
  ceoInfo->Upgrade(true);
}

CEOInfo* CEOMgr::GetInfo(int index) const {
  for (const auto& info : infoList)
    if (info->refCEO->Index == index) return info.get();
  return nullptr;
}

float CEOMgr::GetTypeAddition(CEOSkillType skillType) const {
  auto it = additionDic.find(skillType);
  return it == additionDic.end() ? 0.f : it->second;
}

void CEOMgr::RefreshAddition() {
  // Zeroed first because this runs again after each upgrade; adding onto the old sums would count
  // earlier levels twice. Unhired CEOs are at level 0 and add 0.
  for (auto& [kind, total] : additionDic) total = 0.f;
  for (const auto& info : infoList)
    for (const RefCEOSkill* skill : info->skillList) additionDic[skill->CEOSkillType] += info->GetSkillAddition(*skill);
  additionKnown_ = true;
}

bool CEOMgr::CanUnlockOrUpgrade() const {
  for (const auto& info : infoList) {
    // A hired CEO is tested against its next level's price, an unhired one against its hire price.
    if (info->Lv() >= 1 ? info->CanUpgrade() : CanHire(info->refCEO->BuildingID)) return true;
  }
  return false;
}
