#include "progression/MissionMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/time/Random.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/ProgressionLinks.h"
#include "progression/RewardIncome.h"
#include "refdata/RefMission.h"
#include "support/Fixture.h"

namespace {

// Records the mission manager's announcements in order: "MissionTip", "MissionComplete 1", ...
struct MissionListener {
  std::vector<std::string> heard;
  void OnChange(const Objs&) { heard.push_back("MissionValueChange"); }
  void OnTip(const Objs&) { heard.push_back("MissionTip"); }
  void OnComplete(const Objs& objs) { heard.push_back("MissionComplete " + std::to_string(objs.at(0).As<int32_t>())); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& h : heard) n += h == what;
    return n;
  }
};

class MissionMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RefMission::cacheMap.clear();
    RewardIncome::PinForTests(0.0);
    // Floors 0 to openFloors - 1 are bought, in some world.
    savedFloorOpen = ProgressionLinks::hooks().floorOpen;
    ProgressionLinks::hooks().floorOpen = [this](int bh) { return bh < openFloors; };
    CurrencyMgr::Instance()->Init();
    Send::RegisterMsg(SendType::MissionValueChange, BroadcastCallBack(&heard, &MissionListener::OnChange));
    Send::RegisterMsg(SendType::MissionTip, BroadcastCallBack(&heard, &MissionListener::OnTip));
    Send::RegisterMsg(SendType::MissionComplete, BroadcastCallBack(&heard, &MissionListener::OnComplete));
  }
  void TearDown() override {
    RewardIncome::PinForTests(std::nullopt);
    ProgressionLinks::hooks().floorOpen = savedFloorOpen;
    RefMission::cacheMap.clear();
    WorldTest::TearDown();
  }

  static void AddRow(int id, MissionType type, int factor, int condition, int reward, const std::string& desc = "") {
    auto row = std::make_unique<RefMission>();
    row->MissionId = id;
    row->MissionType = type;
    row->FactorId = factor;
    row->Condition = condition;
    row->RewardValue = reward;
    row->Desc = desc;
    RefMission::cacheMap.Set(id, std::move(row));
  }
  // What the world lifecycle does at every world start.
  static MissionMgr* StartWorld() {
    MissionMgr* mgr = MissionMgr::Instance();
    mgr->InitList();
    mgr->InitMsg();
    return mgr;
  }
  static void ChangeWorld() {
    MissionMgr::Instance()->Clear();
    StartWorld();
  }
  static void Report(MissionType type, double value, int index) {
    Send::SendMsg(SendType::MissionValueAdd, type, value, index);
  }
  static MissionInfo& Slot(int i) { return *MissionMgr::Instance()->GetMissionInfo(i); }
  static std::string Stored(const std::string& key) { return LocalSave::GetString(key, "<none>"); }
  // The slot holding a mission of that type, or -1.
  static int SlotOf(MissionType type) {
    for (const auto& info : MissionMgr::Instance()->CurMissionList)
      if (info->MissionType() == type) return info->MissionIndex;
    return -1;
  }

  MissionListener heard;
  int openFloors = 10;
  std::function<bool(int)> savedFloorOpen;
};

TEST_F(MissionMgrTest, FreshInstallWithoutTableOrIncomeGetsOnePlayTimeMission) {
  MissionMgr* mgr = StartWorld();
  ASSERT_EQ(mgr->CurMissionList.size(), 3u);

  MissionInfo& first = Slot(0);
  EXPECT_EQ(first.MissionType(), MissionType::PlayTime);
  EXPECT_GE(first.TargetValue(), 5);
  EXPECT_LE(first.TargetValue(), 8);
  EXPECT_EQ(first.Reward(), first.TargetValue() - 2);  // reward r + 2, target r + 4
  EXPECT_EQ(first.CurValue(), 0);
  EXPECT_EQ(LocalSave::GetInt("MissionType_0", -1), 100);
  EXPECT_EQ(Stored("MissionTarget_0"), std::to_string(static_cast<int>(first.TargetValue())));
  EXPECT_EQ(LocalSave::GetInt("MissionReward_0", -1), first.Reward());
  EXPECT_EQ(Stored("MissionCur_0"), "0");

  // Earn and Spend need income, PlayTime is taken: the other slots stay empty.
  for (int i : {1, 2}) {
    EXPECT_EQ(Slot(i).MissionType(), MissionType::Null) << i;
    EXPECT_EQ(Slot(i).TargetValue(), 0) << i;
    EXPECT_FALSE(Slot(i).CanComplete()) << i;
  }
  EXPECT_EQ(mgr->CompleteCount(), 0);
  EXPECT_TRUE(heard.heard.empty());
}

TEST_F(MissionMgrTest, GeneratedEarnAndSpendTargetsAreTwentyToFiftyMinutesOfIncome) {
  // Over many seeds every draw r = 1..4 shows up, and target and reward always move together:
  // income x (r + 1) x 600 and r + 2 diamonds (income 100, r = 2: 180000 for 4 diamonds).
  RewardIncome::PinForTests(100.0);
  std::map<int, std::set<double>> targetsByReward;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    LocalSave::DeleteAll();
    eng::Random::Seed(seed);
    MissionMgr::Instance()->Clear();
    StartWorld();
    std::set<MissionType> types;
    for (int i = 0; i < 3; ++i) {
      MissionInfo& slot = Slot(i);
      types.insert(slot.MissionType());
      if (slot.MissionType() == MissionType::Earn || slot.MissionType() == MissionType::Spend)
        targetsByReward[slot.Reward()].insert(slot.TargetValue());
    }
    EXPECT_EQ(types, (std::set<MissionType>{MissionType::PlayTime, MissionType::Earn, MissionType::Spend}));
  }
  const std::map<int, std::set<double>> expected = {{3, {120000}}, {4, {180000}}, {5, {240000}}, {6, {300000}}};
  EXPECT_EQ(targetsByReward, expected);
}

TEST_F(MissionMgrTest, GeneratedTargetIsFixedWhenSetAndSurvivesWorldChanges) {
  RewardIncome::PinForTests(250.0);
  StartWorld();
  int earn = SlotOf(MissionType::Earn);
  ASSERT_GE(earn, 0);
  double target = Slot(earn).TargetValue();
  int reward = Slot(earn).Reward();
  EXPECT_EQ(target, 250.0 * (reward - 1) * 600);

  Report(MissionType::Earn, 1000.0, -1);
  RewardIncome::PinForTests(1e6);
  ChangeWorld();
  ChangeWorld();
  EXPECT_EQ(Slot(earn).MissionType(), MissionType::Earn);
  EXPECT_EQ(Slot(earn).TargetValue(), target);
  EXPECT_EQ(Slot(earn).Reward(), reward);
  EXPECT_EQ(Slot(earn).CurValue(), 1000.0);
}

TEST_F(MissionMgrTest, GeneratedProgressIsRoundedHalfToEvenAndSavedAsAWholeNumber) {
  RewardIncome::PinForTests(100.0);
  StartWorld();
  int earn = SlotOf(MissionType::Earn);
  ASSERT_GE(earn, 0);
  const std::string key = "MissionCur_" + std::to_string(earn);

  struct Step {
    double report;
    double progress;
  };
  // 0 + 1.5 -> 2; 2 + 2.5 = 4.5 -> 4; 4 + 0.5 = 4.5 -> 4; 4 + 1.5 = 5.5 -> 6
  for (Step s : {Step{1.5, 2}, Step{2.5, 4}, Step{0.5, 4}, Step{1.5, 6}}) {
    Report(MissionType::Earn, s.report, -1);
    EXPECT_EQ(Slot(earn).CurValue(), s.progress) << s.report;
    EXPECT_EQ(Stored(key), std::to_string(static_cast<int>(s.progress)));
  }

  // A fresh mission reported 2.5 from 0 shows 2.
  LocalSave::DeleteAll();
  ChangeWorld();
  earn = SlotOf(MissionType::Earn);
  ASSERT_GE(earn, 0);
  Report(MissionType::Earn, 2.5, -1);
  EXPECT_EQ(Slot(earn).CurValue(), 2);

  // Large targets are written without exponent.
  Slot(earn).SetData(MissionType::Earn, 1.5e17, 3);
  EXPECT_EQ(Stored("MissionTarget_" + std::to_string(earn)), "150000000000000000");
}

TEST_F(MissionMgrTest, MoneyEarnedAndSpentThroughCurrencyCountsForGeneratedMissions) {
  RewardIncome::PinForTests(100.0);
  StartWorld();
  int earn = SlotOf(MissionType::Earn), spend = SlotOf(MissionType::Spend);
  ASSERT_GE(earn, 0);
  ASSERT_GE(spend, 0);
  CurrencyMgr::Instance()->AddMoney(50.0);
  CurrencyMgr::Instance()->DecreaseMoney(20.0);
  EXPECT_EQ(Slot(earn).CurValue(), 50);
  EXPECT_EQ(Slot(spend).CurValue(), 20);
  EXPECT_EQ(heard.Count("MissionValueChange"), 2);
}

TEST_F(MissionMgrTest, TableRowsAreHandedOutInOrderAndNeverShareATypeWithACurrentMission) {
  AddRow(1, MissionType::Attack, 1, 100, 5, "Hit {1} on floor {0}");
  AddRow(2, MissionType::Attack, 3, 2, 7);
  AddRow(3, MissionType::UnLockRoad, 0, 1, 9);
  // Hits on floor index 2 before the floor-3 row is handed out.
  StartWorld();
  EXPECT_EQ(Slot(0).DataID(), 1);
  EXPECT_EQ(Slot(0).GetDesc(), "Hit {1} on floor {0}");
  EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 1);
  // Row 2 waits (Attack is current) and blocks row 3 behind it: slot 1 is generated.
  EXPECT_EQ(Slot(1).DataID(), 0);
  EXPECT_EQ(Slot(1).MissionType(), MissionType::PlayTime);
  EXPECT_EQ(Slot(2).MissionType(), MissionType::Null);
  EXPECT_FALSE(LocalSave::HasKey("MissionState_2"));  // Idle rows write nothing

  for (int i = 0; i < 3; ++i) Report(MissionType::Attack, 1.0, 2);
  EXPECT_EQ(Stored("Attack_3"), "3");
  EXPECT_EQ(Slot(0).CurValue(), 0);  // floor 0's counter

  for (int i = 0; i < 100; ++i) Report(MissionType::Attack, 1.0, 0);
  EXPECT_EQ(Stored("Attack_1"), "100");
  EXPECT_TRUE(Slot(0).CanComplete());
  EXPECT_EQ(MissionMgr::Instance()->CompleteCount(), 1);
  EXPECT_EQ(heard.Count("MissionTip"), 1);

  heard.heard.clear();
  Slot(0).CompleteMission();
  EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), 5);
  EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 2);
  // The floor-3 row takes the slot and its three earlier hits make it complete at once.
  EXPECT_EQ(Slot(0).DataID(), 2);
  EXPECT_EQ(LocalSave::GetInt("MissionDataID_0", -1), 2);
  EXPECT_EQ(Slot(0).CurValue(), 3);
  EXPECT_TRUE(Slot(0).CanComplete());
  EXPECT_EQ(MissionMgr::Instance()->CompleteCount(), 1);
  // Row 3 is now first in line and its type is free: the empty slot 2 gets it.
  EXPECT_EQ(Slot(2).DataID(), 3);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"MissionComplete 0"}));

  // Restart: the slots come back from the store.
  ChangeWorld();
  EXPECT_EQ(Slot(0).DataID(), 2);
  EXPECT_EQ(Slot(0).CurValue(), 3);
  EXPECT_EQ(Slot(2).DataID(), 3);
  EXPECT_EQ(Slot(1).MissionType(), MissionType::PlayTime);
}

// A row naming a floor the player has not bought waits, as a row of a current type does: a
// generated mission is offered instead, and the row comes at the first refill once the floor is
// bought.
TEST_F(MissionMgrTest, AnAttackRowWaitsUntilItsFloorIsBought) {
  AddRow(1, MissionType::UnLockRoad, 0, 1, 5);
  AddRow(2, MissionType::Attack, 3, 10, 6, "在第{0}层击中敌人{1}次");
  AddRow(3, MissionType::Attack, 1, 10, 7);
  openFloors = 2;
  StartWorld();
  EXPECT_EQ(Slot(0).DataID(), 1);
  // Row 2 names floor 3 (index 2): it waits, and row 3 behind it waits too (table order).
  EXPECT_EQ(Slot(1).DataID(), 0);
  EXPECT_EQ(Slot(1).MissionType(), MissionType::PlayTime);
  EXPECT_EQ(Slot(2).MissionType(), MissionType::Null);
  EXPECT_FALSE(LocalSave::HasKey("MissionState_2"));
  for (const auto& info : MissionMgr::Instance()->CurMissionList) EXPECT_NE(info->MissionType(), MissionType::Attack);

  // Floor 3 bought (the UnLockRoad report completes row 1): the refill hands out row 2.
  openFloors = 3;
  Report(MissionType::UnLockRoad, 1.0, 2);
  ASSERT_TRUE(Slot(0).CanComplete());
  Slot(0).CompleteMission();
  EXPECT_EQ(Slot(0).DataID(), 2);
  EXPECT_EQ(LocalSave::GetInt("MissionState_2", -1), 1);
  // Row 3 (floor 1) is next, but Attack is current now: slot 2 stays as it was.
  EXPECT_EQ(Slot(2).MissionType(), MissionType::Null);
}

TEST_F(MissionMgrTest, CompletingPaysDiamondsRefillsEverySlotAndAnnouncesTheSlot) {
  // Income 0 at start: only slot 0 is filled. Income then grows, and the completion of slot 0
  // fills all three slots with the three kinds.
  StartWorld();
  MissionInfo& first = Slot(0);
  ASSERT_EQ(first.MissionType(), MissionType::PlayTime);
  int reward = first.Reward();
  Report(MissionType::PlayTime, 1.0, 0);
  first.CompleteMission();  // not complete yet: nothing happens
  EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), 0);
  EXPECT_EQ(heard.Count("MissionComplete 0"), 0);

  while (!first.CanComplete()) Report(MissionType::PlayTime, 1.0, 0);
  EXPECT_EQ(MissionMgr::Instance()->CompleteCount(), 1);
  RewardIncome::PinForTests(100.0);
  heard.heard.clear();
  first.CompleteMission();

  EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), reward);
  EXPECT_EQ(LocalSave::GetString("DIAMOND", ""), std::to_string(reward));
  std::set<MissionType> types;
  for (int i = 0; i < 3; ++i) {
    types.insert(Slot(i).MissionType());
    EXPECT_GT(Slot(i).TargetValue(), 0) << i;
    EXPECT_EQ(Slot(i).CurValue(), 0) << i;
  }
  EXPECT_EQ(types, (std::set<MissionType>{MissionType::PlayTime, MissionType::Earn, MissionType::Spend}));
  EXPECT_EQ(MissionMgr::Instance()->CompleteCount(), 0);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"MissionTip", "MissionComplete 0"}));

  // Slot 1 completes: paid, refilled with the one free kind (its own), announced with 1.
  MissionInfo& second = Slot(1);
  MissionType kind = second.MissionType();
  int secondReward = second.Reward();
  Report(kind, second.TargetValue(), 0);
  heard.heard.clear();
  second.CompleteMission();
  EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), reward + secondReward);
  EXPECT_EQ(second.MissionType(), kind);
  EXPECT_EQ(second.CurValue(), 0);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"MissionTip", "MissionComplete 1"}));
}

TEST_F(MissionMgrTest, EmptySlotsAreStillFilledAfterAWorldChange) {
  StartWorld();
  ASSERT_EQ(Slot(1).MissionType(), MissionType::Null);
  RewardIncome::PinForTests(40.0);
  ChangeWorld();
  std::set<MissionType> types;
  for (int i = 0; i < 3; ++i) types.insert(Slot(i).MissionType());
  EXPECT_EQ(types, (std::set<MissionType>{MissionType::PlayTime, MissionType::Earn, MissionType::Spend}));
  EXPECT_EQ(MissionMgr::Instance()->randomTypeList,
            (std::vector<MissionType>{MissionType::PlayTime, MissionType::Earn, MissionType::Spend}));
}

TEST_F(MissionMgrTest, BadStoredSlotDataReadsAsAGeneratedMissionAndUnparsableTextAsZero) {
  ExpectErrors({"abc Error:Input string was not in a correct", "not a number Error:Input string was not in a"});
  AddRow(5, MissionType::UnLockRoad, 0, 3, 4);
  LocalSave::SetInt("MissionState_5", 2);    // already paid: never handed out again
  LocalSave::SetInt("MissionDataID_0", 77);  // names no row
  LocalSave::SetInt("MissionType_0", 200);
  LocalSave::SetString("MissionTarget_0", "5000");
  LocalSave::SetString("MissionCur_0", "abc");
  LocalSave::SetInt("MissionReward_0", 6);
  LocalSave::SetString("UnLockRoad", "not a number");
  StartWorld();

  EXPECT_EQ(Slot(0).MissionType(), MissionType::Earn);
  EXPECT_EQ(Slot(0).TargetValue(), 5000);
  EXPECT_EQ(Slot(0).CurValue(), 0);
  EXPECT_EQ(Slot(0).Reward(), 6);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "abc Error:Input string was not in a correct format."));
  EXPECT_EQ(Slot(1).MissionType(), MissionType::PlayTime);

  // The broken counter restarts from 0.
  Report(MissionType::UnLockRoad, 1.0, 4);
  EXPECT_EQ(Stored("UnLockRoad"), "1");
}

TEST_F(MissionMgrTest, ShortOrOddReportsAreHandledWithoutHarm) {
  ExpectErrors({"MissionValueAdd expects (MissionType, value"});
  StartWorld();
  Send::SendMsg(SendType::MissionValueAdd, MissionType::PlayTime);
  EXPECT_TRUE(log->ContainsPart("MissionValueAdd expects"));
  EXPECT_EQ(Slot(0).CurValue(), 0);
  // The type may arrive as its number; the value as an integer.
  Send::SendMsg(SendType::MissionValueAdd, 100, 2, 0);
  EXPECT_EQ(Slot(0).CurValue(), 2);
}

TEST_F(MissionMgrTest, DescriptionsOfGeneratedMissions) {
  StartWorld();
  MissionInfo& slot = Slot(2);
  const std::pair<MissionType, const char*> cases[] = {{MissionType::PlayTime, "玩了{0}分钟"},
                                                       {MissionType::Earn, "赚取{0}现金"},
                                                       {MissionType::Spend, "花费{0}现金"},
                                                       {MissionType::Attack, ""},
                                                       {MissionType::Null, ""}};
  for (const auto& [type, text] : cases) {
    slot.SetData(type, 10, 3);
    EXPECT_EQ(slot.GetDesc(), text) << static_cast<int>(type);
  }
}

}  // namespace
