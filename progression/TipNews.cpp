/*
 * Times the news tips and leaves the choice among unused ones to TipGroup::RandomTip.
 */
#include "progression/TipNews.h"

#include "engine/time/Time.h"
#include "progression/TipMgr.h"
#include "progression/TipNewsInfo.h"
#include "refdata/RefTipNews.h"

void TipNews::Init() {
  TipGroup::Init();
  maxShowCount = 1;
}

// New objects start with canUse true, so rebuilding the list makes every news available again.
void TipNews::InitDic() {
  infoList.clear();
  for (const auto& entry : RefTipNews::cacheMap) {
    auto tip = std::make_shared<TipNewsInfo>();
    tip->Init(this, TipType::News, entry.ref.get());
    infoList.push_back(std::move(tip));
  }
}

void TipNews::m_Update() {
  // A blocked timer keeps the time it has gathered.
  if (!TipMgr::Instance()->CanShowNews() || curShowCount >= maxShowCount) return;
  curTime += eng::Time::deltaTime();
  if (curTime >= spawnTime) {
    curTime = 0.f;
    RandomTip();
  }
}

void TipNews::ChangeShowCount(int count) { TipGroup::ChangeShowCount(count); }
