/*
 * Waits the given seconds in a routine, then recycles its node and empties slot bh of
 * AutoTipGBMgr, which gives out no new tip while that slot is filled. A bh outside the slot list
 * frees nothing.
 */
#include "battle/AutoRecycleObj.h"

#include "base/ObjectPool.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/BattleLinks.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace {
eng::Routine RecAfter(AutoRecycleObj* self, float seconds) {
  co_await eng::WaitForSeconds(seconds);
  self->RecThis();
}
}  // namespace

void AutoRecycleObj::LoadFields(const eng::Fields& f) { bh = static_cast<int>(f.GetInt("bh", bh)); }

void AutoRecycleObj::OnStart(float _Time) {
  Time = _Time;
  StartRoutine("RecThis", RecAfter(this, Time));
}

void AutoRecycleObj::RecThis() {
  ObjectPool::Instance()->Recycle(node(), true);
  auto& tip = AutoTipGBMgr::tip();
  if (bh >= 0 && static_cast<size_t>(bh) < tip.size()) tip[bh] = nullptr;
}
