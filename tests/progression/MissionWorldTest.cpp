// Missions, achievements, the wheel and the tips through the world lifecycle, on the shipped tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "flow/LevelMgr.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/RewardIncome.h"
#include "progression/SpinMgr.h"
#include "progression/TipMgr.h"
#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMission.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSpin.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace {

void ClearAllTables() { RefDataMgr::ClearTables(); }

class ProgressionWorldTest : public fgtest::WorldTest {
 protected:
  // The base set-up runs first, and the tables are emptied before InitBasic fills them, so the row
  // counts compared later come from one load only. Income is pinned to 0 so that amounts derived
  // from it stay fixed during the test.
  void SetUp() override {
    WorldTest::SetUp();
    ClearAllTables();
    RefDataMgr::Instance()->InitBasic();
    RewardIncome::PinForTests(0.0);
  }
  // Undoes SetUp in reverse order. The pin and the tables are static and outlive the fixture, so a
  // later test in the same process would otherwise start with them.
  void TearDown() override {
    RewardIncome::PinForTests(std::nullopt);
    ClearAllTables();
    WorldTest::TearDown();
  }

  // Holds copied values rather than mission pointers, so a snapshot can still be compared after a
  // world change has rebuilt the list. Equality is by position: the same missions in other slots
  // count as different.
  struct Snapshot {
    std::vector<int> dataIds;
    std::vector<MissionType> types;
    std::vector<double> targets;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Missions() {
    Snapshot s;
    for (const auto& info : MissionMgr::Instance()->CurMissionList) {
      s.dataIds.push_back(info->DataID());
      s.types.push_back(info->MissionType());
      s.targets.push_back(info->TargetValue());
    }
    return s;
  }
  // Handlers of the kinds these managers listen to (other managers may listen too).
  static std::vector<size_t> HandlerCounts() {
    std::vector<size_t> counts;
    // The order matters: the test reads index 0 as MissionValueAdd and index 1 as AddAchievement.
    for (SendType type :
         {SendType::MissionValueAdd, SendType::AddAchievement, SendType::FloorUpgrade, SendType::ResearchRefresh})
      counts.push_back(Send::Instance()->HandlerCount(type));
    return counts;
  }
  // Compares each manager's list with the size of its table, so it can be repeated after every
  // world change: a rebuild that appended to the old list would come out too long.
  static void ExpectBuiltFromTables() {
    EXPECT_EQ(AchievementMgr::Instance()->GetDataList().size(), RefAchievement::cacheMap.size());
    EXPECT_EQ(MissionMgr::Instance()->missionDataList.size(), RefMission::cacheMap.size());
    EXPECT_EQ(MissionMgr::Instance()->CurMissionList.size(), 3u);
    SpinMgr* spin = SpinMgr::Instance();
    EXPECT_EQ(spin->infoList.size(), RefSpin::cacheMap.size());
    int total = 0;
    // Adds the weights up afresh from the table. A total carried over from the previous world
    // would show here, for example 200 instead of 100 for weights that sum to 100.
    for (const auto& entry : RefSpin::cacheMap) total += entry.ref->Probability;
    EXPECT_EQ(spin->totalProbability, total);
    TipMgr* tips = TipMgr::Instance();
    EXPECT_EQ(tips->tipGift.infoList.size(), RefTipGift::cacheMap.size());
    EXPECT_EQ(tips->tipGuide.infoList.size(), RefTipGuide::cacheMap.size());
    EXPECT_EQ(tips->tipNews.infoList.size(), RefTipNews::cacheMap.size());
  }
};

TEST_F(ProgressionWorldTest, WorldChangesRebuildFromTablesAndStoreWithoutDoublingHandlers) {
  // With only three rows the three slots would have to hold all of them, and finding the same
  // missions again would prove little.
  ASSERT_GT(RefMission::cacheMap.size(), 3u);
  LocalSave::SetInt("ROADFLV1", 0);  // the first floor is bought: the floor-1 row can be offered
  LevelMgr::Instance()->Init();
  ExpectBuiltFromTables();
  const std::vector<size_t> handlers = HandlerCounts();
  for (size_t n : handlers) EXPECT_GE(n, 1u);
  // The mission and achievement managers are the only listeners of their reports.
  EXPECT_EQ(handlers[0], 1u);
  EXPECT_EQ(handlers[1], 1u);

  // The first two table rows are in slots 0 and 1.
  Snapshot first = Missions();
  auto rows = RefMission::cacheMap.Values();
  EXPECT_EQ(first.dataIds[0], rows[0]->MissionId);
  EXPECT_EQ(first.dataIds[1], rows[1]->MissionId);

  // Kills keep counting across world changes.
  Send::SendMsg(SendType::AddAchievement, AchievementType::Kill, 1);
  LevelMgr::Instance()->GoToWorld(2);
  ExpectBuiltFromTables();
  EXPECT_EQ(HandlerCounts(), handlers);
  EXPECT_EQ(Missions(), first);
  // Sent while world 2 is running, so the final count of 2 needs both the value kept from world 1
  // and exactly one live handler. A handler registered twice by the switch would give 1 + 2 = 3.
  Send::SendMsg(SendType::AddAchievement, AchievementType::Kill, 1);
  LevelMgr::Instance()->GoToWorld(1);
  EXPECT_EQ(HandlerCounts(), handlers);
  EXPECT_EQ(Missions(), first);
  int killRows = 0;
  for (const auto& data : AchievementMgr::Instance()->GetDataList()) {
    if (data->refAchievement->AchievementType != AchievementType::Kill) continue;
    ++killRows;
    EXPECT_EQ(data->CurValue(), 2);
  }
  // Guards the loop above, which would check nothing if the table had no Kill row.
  EXPECT_EQ(killRows, 1);

  // A restart of the process finds the same missions.
  SingletonRegistry::ResetAllForTests();
  // Assigning the new scene destroys the old one. SetCurrent takes a plain pointer, so it has to
  // be called again for the new scene before Init runs.
  scene = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene.get());
  LevelMgr::Instance()->Init();
  EXPECT_EQ(CurrentWorld::GameLv(), 1);
  EXPECT_EQ(Missions(), first);
}

}  // namespace
