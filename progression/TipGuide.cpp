/*
 * Ticks the hints' cool-downs and, whenever the group's own timer runs out, lets one eligible hint
 * show itself. A full group returns before either kind of timer advances.
 */
#include "progression/TipGuide.h"

#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "progression/TipGuideInfo.h"
#include "refdata/RefTipGuide.h"

void TipGuide::InitDic() {
  infoList.clear();
  for (const auto& entry : RefTipGuide::cacheMap) {
    auto tip = std::make_shared<TipGuideInfo>();
    tip->Init(this, TipType::Guide, entry.ref.get());
    infoList.push_back(std::move(tip));
  }
}

void TipGuide::m_Update() {
  if (curShowCount >= maxShowCount) return;
  for (const auto& tip : infoList) tip->m_Update();
  curRandomTime += eng::Time::deltaTime();
  if (curRandomTime < randomTime) return;
  // Restarted before the search, so a check that finds no candidate waits a full randomTime for
  // the next one.
  curRandomTime = 0.f;
  std::vector<std::shared_ptr<TipGuideInfo>> candidates;
  for (const auto& tip : infoList) {
    auto guide = std::static_pointer_cast<TipGuideInfo>(tip);
    if (guide->canUse && guide->CheckCanUse()) candidates.push_back(std::move(guide));
  }
  if (candidates.empty()) return;
  // Use counts and broadcasts the hint itself; calling ChangeShowCount here as well would count it
  // twice.
  candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))]->Use();
}

void TipGuide::ChangeShowCount(int count) { TipGroup::ChangeShowCount(count); }
