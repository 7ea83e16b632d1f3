/*
 * Starts the loading of the eleven reference tables and can empty them again. InitBasic hands each
 * record type's static map to LoadGeneric, which fills it when the table's text arrives. A new
 * table needs a line in both InitBasic and ClearTables.
 */
#include "refdata/RefDataMgr.h"

#include "base/CoDelegator.h"
#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefMission.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSpin.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"

void RefDataMgr::InitBasic() {
  LoadGeneric(RefAchievement::cacheMap);
  LoadGeneric(RefCEO::cacheMap);
  LoadGeneric(RefCEOSkill::cacheMap);
  LoadGeneric(RefMission::cacheMap);
  LoadGeneric(RefProduct::cacheMap);
  LoadGeneric(RefSpin::cacheMap);
  LoadGeneric(RefTipGift::cacheMap);
  LoadGeneric(RefTipGuide::cacheMap);
  LoadGeneric(RefTipNews::cacheMap);
  LoadGeneric(RefUnits::cacheMap);
  LoadGeneric(RefUpgrade::cacheMap);
}

std::vector<std::function<eng::Routine()>> RefDataMgr::InitRoutines() { return {}; }

eng::Routine RefDataMgr::Init() {
  eng::Log::Info("RefDataMgr Init Start!!!");
  // The returned vector lives until the loop ends, also across the waits inside it. With an empty
  // list the routine logs both lines without waiting a frame.
  for (auto& make : InitRoutines()) {
    eng::RoutineHandle running = CoDelegator::StartRoutine(make());
    while (running.running()) co_await eng::NextFrame{};
  }
  eng::Log::Info("RefDataMgr Init End!!!");
}

// Destroys the records, so pointers obtained from GetRef must not be used afterwards.
void RefDataMgr::ClearTables() {
  RefAchievement::cacheMap.clear();
  RefCEO::cacheMap.clear();
  RefCEOSkill::cacheMap.clear();
  RefMission::cacheMap.clear();
  RefProduct::cacheMap.clear();
  RefSpin::cacheMap.clear();
  RefTipGift::cacheMap.clear();
  RefTipGuide::cacheMap.clear();
  RefTipNews::cacheMap.clear();
  RefUnits::cacheMap.clear();
  RefUpgrade::cacheMap.clear();
}
