/*
 * Provides the default tip cycle: fill the list, pick a usable tip at random, count it and
 * announce it.
 */
#include "progression/TipGroup.h"

#include "base/Send.h"
#include "engine/time/Random.h"
#include "progression/TipInfo.h"

void TipGroup::Init() {
  InitDic();
  InitMsg();
}

void TipGroup::RandomTip() {
  std::vector<std::shared_ptr<TipInfo>> usable;
  for (const auto& tip : infoList)
    if (tip->canUse) usable.push_back(tip);
  if (usable.empty()) return;
  const std::shared_ptr<TipInfo>& tip = usable[eng::Random::Range(0, static_cast<int>(usable.size()))];
  // Taken and counted before the broadcast, so listeners already see the new state.
  tip->Use();
  ChangeShowCount(1);
  ShowTip(tip);
}

void TipGroup::ChangeShowCount(int count) { curShowCount += count; }

// The list and the count stay, so tips still on screen can be given back later.
void TipGroup::Clear() { ClearMsg(); }

void TipGroup::ShowTip(const std::shared_ptr<TipInfo>& tip) { Send::SendMsg(SendType::ShowTip, tip); }
