/*
 * Times one pooled money label: OnStart sets its text, Update ages it, and ClearList then Clear
 * retire it.
 */
#include "battle/FlyMoney.h"

#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "battle/FlyMoneyMgr.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

void FlyMoney::OnStart(const std::string& str) {
  txtMoney = str;
  BattleLinks::SetLabel(node(), str);
}

void FlyMoney::Update() {
  if (nowTime < maxTime) {
    nowTime += eng::Time::deltaTime();
    if (nowTime < maxTime) return;
  }
  ClearList();
  Clear();
}

void FlyMoney::ClearList() {
  auto& list = FlyMoneyMgr::Instance()->FlyMoneySum;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      return;
    }
  }
}

// Leaves the list alone, so FlyMoneyMgr can call it while walking its own copy.
void FlyMoney::Clear() {
  nowTime = 0.f;
  ObjectPool::Instance()->Recycle(node(), true);
}
