/*
 * Builds the wheel's slots from the table and draws a winner by running weight. GetSpinIndex gives
 * a row's Index, which GetSpinInfo turns into the slot to pay.
 */
#include "progression/SpinMgr.h"

#include "base/ToolMgr.h"
#include "progression/SpinInfo.h"
#include "refdata/RefSpin.h"

void SpinMgr::Init() { InitDic(); }

void SpinMgr::InitDic() {
  // Built afresh each world; a second build without a Clear must not double the slots.
  infoList.clear();
  totalProbability = 0;
  for (const auto& entry : RefSpin::cacheMap) {
    infoList.push_back(std::make_shared<SpinInfo>(entry.ref.get()));
    totalProbability += entry.ref->Probability;
  }
}

void SpinMgr::Clear() { infoList.clear(); }

// With weights 10, 30 and 60, a draw of 35 passes the first sum, 10, and stops at the second, 40.
int SpinMgr::GetSpinIndex() const {
  int r = ToolMgr::RangeWithMax(1, totalProbability);
  int sum = 0;
  int last = 0;
  for (const auto& entry : RefSpin::cacheMap) {
    sum += entry.ref->Probability;
    last = entry.ref->Index;
    if (sum >= r) return last;
  }
  return last;
}

std::shared_ptr<SpinInfo> SpinMgr::GetSpinInfo(int index) const {
  for (const auto& info : infoList)
    if (info->refSpin->Index == index) return info;
  return nullptr;
}
