#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "base/ObjectPool.h"
#include "base/Send.h"
#include "battle/BattleLinks.h"
#include "battle/DoorControl.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/prefs/Prefs.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"
#include "support/BusRecorder.h"
#include "support/SdkSupport.h"
#include "ui/screens/NewFloorWindow.h"

namespace {

using Recorder = fgtest::BusRecorder;

using fgtest::SentEvents;

using fgtest::BattleWorldTest;

std::vector<LockCdt> States(RoadMgr* roads, int world) {
  std::vector<LockCdt> out;
  for (RoadControl* r : roads->roadMsgSums[world - 1].roadControls) out.push_back(r->lockCdt);
  return out;
}

class RoadMgrTest : public BattleWorldTest {};

TEST_F(RoadMgrTest, FreshInstallLocksAllButTheFirstFloor) {
  StartGame();
  RoadMgr* roads = RoadMgr::Instance();
  EXPECT_EQ(roads->RoadFLV(), -1);
  ASSERT_EQ(roads->roadMsgSums.size(), 2u);
  std::vector<LockCdt> current(10, LockCdt::None);
  current[0] = LockCdt::Lock;
  EXPECT_EQ(States(roads, 1), current);
  EXPECT_EQ(States(roads, 2), std::vector<LockCdt>(10, LockCdt::UnShowLock));
  EXPECT_EQ(roads->GetLastRoadControl(0), nullptr);
  EXPECT_EQ(roads->GetNextRoadControl(9), nullptr);
  EXPECT_EQ(roads->GetLastRoadControl(3), Floor(2));
  EXPECT_EQ(roads->GetNextRoadControl(3), Floor(4));
  // The lock floor already fights behind its door; floors above it do not.
  EXPECT_TRUE(Floor(0)->IsBattle);
  EXPECT_FALSE(Floor(1)->IsBattle);
}

TEST_F(RoadMgrTest, UnlockingAdvancesTheMarkAndReassignsEveryFloor) {
  StartGame();
  Recorder shows(SendType::ShowButton);
  Recorder missions(SendType::MissionValueAdd);
  SentEvents();
  Floor(0)->Show();
  RoadMgr* roads = RoadMgr::Instance();
  EXPECT_EQ(roads->RoadFLV(), 0);
  EXPECT_EQ(eng::Prefs::GetInt("ROADFLV1", -9), 0);
  ASSERT_EQ(shows.calls.size(), 1u);
  EXPECT_TRUE(shows.calls[0][0].As<bool>());
  ASSERT_EQ(missions.calls.size(), 1u);
  EXPECT_EQ(missions.calls[0][0].As<MissionType>(), MissionType::UnLockRoad);
  EXPECT_EQ(missions.calls[0][1].As<double>(), 1.0);
  EXPECT_EQ(missions.calls[0][2].As<int>(), 0);
  EXPECT_EQ(SentEvents(), std::vector<std::string>{"design level:WorldNumber_0001:NowLevel_1"});
  EXPECT_TRUE(NewFloorWindow::Instance()->hasOpen);
  EXPECT_EQ(NewFloorWindow::Instance()->bh, 0);
  EXPECT_EQ(Floor(0)->lockCdt, LockCdt::UnLock);
  EXPECT_EQ(Floor(1)->lockCdt, LockCdt::Lock);
  EXPECT_EQ(Floor(2)->lockCdt, LockCdt::None);
  EXPECT_TRUE(Floor(0)->WeaponF->activeSelf());
  EXPECT_TRUE(Floor(0)->TransUI->activeSelf());
  EXPECT_FALSE(Floor(0)->TransLockUI->activeSelf());
  EXPECT_TRUE(Floor(1)->TransLockUI->activeSelf());
  EXPECT_FALSE(Floor(1)->WeaponF->activeSelf());

  UnlockFloors(9);
  EXPECT_EQ(roads->RoadFLV(), 9);
  EXPECT_EQ(shows.calls.size(), 1u);  // only the first floor of a world shows the buttons
  for (LockCdt s : States(roads, 1)) EXPECT_EQ(s, LockCdt::UnLock);
  roads->SetRoadFLV(11);
  EXPECT_EQ(roads->RoadFLV(), 9);
}

TEST_F(RoadMgrTest, EachWorldKeepsItsOwnUnlockMark) {
  StartGame();
  UnlockFloors(1);
  LevelMgr::Instance()->GoToWorld(2);
  RoadMgr* roads = RoadMgr::Instance();
  EXPECT_EQ(roads->RoadFLV(), -1);
  EXPECT_EQ(Floor(0)->lockCdt, LockCdt::Lock);
  // World 1's floors become the other world's: unlocked ones still count for income.
  EXPECT_EQ(Floor(0, 1)->lockCdt, LockCdt::UnShowUnLock);
  EXPECT_EQ(Floor(1, 1)->lockCdt, LockCdt::UnShowUnLock);
  EXPECT_EQ(Floor(2, 1)->lockCdt, LockCdt::UnShowLock);
  Floor(0)->Show();
  EXPECT_EQ(eng::Prefs::GetInt("ROADFLV1", -9), 1);
  EXPECT_EQ(eng::Prefs::GetInt("ROADFLV2", -9), 0);
  LevelMgr::Instance()->GoToWorld(1);
  EXPECT_EQ(roads->RoadFLV(), 1);
  EXPECT_EQ(Floor(1)->lockCdt, LockCdt::UnLock);
  EXPECT_EQ(Floor(2)->lockCdt, LockCdt::Lock);
}

TEST_F(RoadMgrTest, DoorRules) {
  StartGame();
  auto isOpen = [](RoadControl* r) { return r->wallCdt() == WallCdt::None; };
  // Floor 0 opens at once; the next floor keeps its door shut below level 10 of floor 0.
  Floor(0)->Show();
  EXPECT_TRUE(isOpen(Floor(0)));
  EXPECT_EQ(eng::Prefs::GetInt("WALLCDT01", -1), 1);
  EXPECT_TRUE(Floor(0)->NowDoorControl->ani->GetBool("IsOpen"));
  for (int i = 0; i < 8; ++i) Floor(0)->LevelUp();
  EXPECT_EQ(Floor(0)->RoadLV(), 9);
  EXPECT_FALSE(isOpen(Floor(1)));
  // The lock floor opens as soon as the floor below reaches level 10.
  Floor(0)->LevelUp();
  EXPECT_TRUE(isOpen(Floor(1)));

  UnlockFloors(3);
  for (int i = 0; i < 8; ++i) Floor(3)->LevelUp();
  ASSERT_EQ(Floor(3)->RoadLV(), 9);
  // Floor 4 is the lock floor now; unlocking it while floor 3 is at 9 opens its door on the spot.
  Floor(4)->Show();
  EXPECT_TRUE(isOpen(Floor(4)));

  // Floor 5 unlocked while floor 4 is at level 12 stays shut.
  Floor(4)->m_RoadLV = 12;
  Floor(5)->Show();
  EXPECT_FALSE(isOpen(Floor(5)));
  EXPECT_TRUE(Floor(5)->IsBattle);

  // Doors stay open for good, also across a restart.
  SingletonRegistry::ResetAllForTests();
  scene = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene.get());
  ObjectPool::Instance()->Init();
  templates = fgtest::BuildBattleTemplates();
  StartGame();
  EXPECT_TRUE(isOpen(Floor(0)));
  EXPECT_TRUE(isOpen(Floor(4)));
  EXPECT_EQ(Floor(3)->RoadLV(), 9);
}

// A door's animation only shows it open: in a run that never draws a frame the door opens with
// its flag set and its animation still; a drawn run plays it.
TEST_F(RoadMgrTest, NeverDrawnDoorsOpenWithoutAnimating) {
  struct Case {
    bool screenless;
    int bh;
  };
  BattleLinks::SetScreenless(true);
  StartGame();
  for (Case c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.screenless ? "never drawn" : "drawn");
    BattleLinks::SetScreenless(c.screenless);
    RoadControl* road = Floor(c.bh);
    road->OpenDoor();
    StepSeconds(1.f);
    EXPECT_EQ(road->wallCdt(), WallCdt::None);
    eng::Animator* ani = road->NowDoorControl->ani;
    EXPECT_TRUE(ani->GetBool("IsOpen"));
    EXPECT_EQ(ani->enabled(), !c.screenless);
    EXPECT_EQ(ani->CurrentState(), c.screenless ? "Closed" : "Open");
  }
  BattleLinks::SetScreenless(false);
}

TEST_F(RoadMgrTest, OpeningAnOpenDoorPlaysNoSmoke) {
  StartGame();
  Floor(0)->Show();
  DoorControl* door = Floor(0)->NowDoorControl;
  door->Smoke_open->Stop();
  door->OnStart();
  EXPECT_FALSE(door->Smoke_open->IsPlaying());
}

TEST_F(RoadMgrTest, EveryFloorOfBothWorldsStartsWithItsWorldsDoorAndLayout) {
  StartGame();
  for (int world = 1; world <= 2; ++world) {
    for (int bh = 0; bh < 10; ++bh) {
      RoadControl* r = Floor(bh, world);
      EXPECT_EQ(r->level, world);
      ASSERT_EQ(r->DoorModel.size(), 2u);
      EXPECT_EQ(r->NowDoor, r->DoorModel[world - 1]);
      EXPECT_TRUE(r->DoorModel[world - 1]->activeSelf());
      EXPECT_FALSE(r->DoorModel[2 - world]->activeSelf());
      EXPECT_EQ(r->EnemyEndPos->localPosition(), world == 1 ? eng::Vec3(6.f, 0.f, 0.f) : eng::Vec3(4.3f, 0.f, 0.f));
      EXPECT_EQ(r->WeaponF->localPosition(), world == 1 ? eng::Vec3(0.f, 0.f, 15.f) : eng::Vec3(0.f, 0.f, 16.5f));
    }
  }
  LevelMgr::Instance()->GoToWorld(2);
  RoadControl* r = Floor(3);
  EXPECT_EQ(r->NowDoor, r->DoorModel[1]);
  EXPECT_EQ(r->EnemyEndPos->localPosition(), eng::Vec3(4.3f, 0.f, 0.f));
}

TEST_F(RoadMgrTest, TheOtherWorldsFloorsKeepTheirOwnSavedValues) {
  // World 2 was played before: floor 0 unlocked, at level 7 with one reset.
  eng::Prefs::SetInt("ROADFLV2", 0);
  eng::Prefs::SetInt("ROADLV02", 7);
  eng::Prefs::SetInt("RESET02", 1);
  StartGame();
  Floor(0)->Show();
  for (int i = 0; i < 11; ++i) Floor(0)->LevelUp();
  RoadControl* other = Floor(0, 2);
  EXPECT_EQ(other->lockCdt, LockCdt::UnShowUnLock);
  EXPECT_EQ(other->RoadLV(), 7);
  EXPECT_EQ(other->ReSet(), 1);
  EXPECT_EQ(Floor(0)->RoadLV(), 12);
  // Each floor earns as its own world saved it.
  EXPECT_DOUBLE_EQ(cul()->GetAllIncome(1), cul()->GetSecondsProfit(0, 12, 0, 1) + cul()->GetSecondsProfit(0, 7, 1, 2));
  LevelMgr::Instance()->GoToWorld(2);
  EXPECT_EQ(Floor(0)->RoadLV(), 7);
  EXPECT_EQ(Floor(0, 1)->RoadLV(), 12);
  EXPECT_EQ(Floor(0, 1)->lockCdt, LockCdt::UnShowUnLock);
  EXPECT_DOUBLE_EQ(cul()->GetAllIncome(1), cul()->GetSecondsProfit(0, 12, 0, 1) + cul()->GetSecondsProfit(0, 7, 1, 2));
}

}  // namespace
