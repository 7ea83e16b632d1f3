/*
 * Exercises how achievements are counted, announced, claimed, skipped and stored. A test fills the
 * static RefAchievement table, starts the manager on it and reports kills over the Send bus.
 * Results are then read from the manager's rows, from LocalSave and from a listener that counts
 * announcements. Order matters: the rows go in before StartWorld, and a world change clears the
 * manager before Init runs again.
 */
#include "progression/AchievementMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "progression/AchievementData.h"
#include "progression/AchievementInfo.h"
#include "refdata/RefAchievement.h"
#include "support/Fixture.h"

namespace {

struct AchievementListener {
  int canComplete = 0;
  int profitChange = 0;
  void OnCanComplete(const Objs&) { ++canComplete; }
  void OnProfitChange(const Objs&) { ++profitChange; }
};

class AchievementMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The table is static and outlives a test, so it is emptied on both sides: rows left by others
    // would join this test's groups, and its own would reach the next.
    RefAchievement::cacheMap.clear();
    Send::RegisterMsg(SendType::AchievementCanComplete, BroadcastCallBack(&heard, &AchievementListener::OnCanComplete));
    Send::RegisterMsg(SendType::AchievementProfitChange,
                      BroadcastCallBack(&heard, &AchievementListener::OnProfitChange));
  }
  void TearDown() override {
    RefAchievement::cacheMap.clear();
    WorldTest::TearDown();
  }

  // The index is the table key and also the number in the LocalSave keys; it need not match the
  // type. The goal comes from condition and difficulty together, not from the condition alone.
  static void AddRow(int index, AchievementType type, int condition, float difficulty, float profit) {
    auto row = std::make_unique<RefAchievement>();
    row->Index = index;
    row->AchievementType = type;
    row->Condition = condition;
    row->Difficulty = difficulty;
    row->Profit = profit;
    RefAchievement::cacheMap.Set(index, std::move(row));
  }
  // A table as the rules want it: one row per kill type. Row k + 1 is type k; the all-kills row
  // needs 10 kills, the floor rows 3.
  static void AddKillTable() {
    AddRow(1, AchievementType::Kill, 10, 1.f, 1.1f);
    for (int t = static_cast<int>(AchievementType::Kill_1); t <= static_cast<int>(AchievementType::Kill_10); ++t)
      AddRow(t + 1, static_cast<AchievementType>(t), 3, 1.f, 0.2f);
  }
  static AchievementMgr* StartWorld() {
    AchievementMgr::Instance()->Init();
    return AchievementMgr::Instance();
  }
  // The manager object stays the same, but its groups are emptied and built again, so claimed
  // states and counts have to come back from the store.
  static void ChangeWorld() {
    AchievementMgr::Instance()->Clear();
    StartWorld();
  }
  // What a dying enemy reports: every kill, and the floor's own kind for the ten floors.
  static void Kill(int floorIndex) {
    // Adding 2 turns a floor into its type: floor 3 gives type 5, which is Kill_4. A floor outside
    // 0 to 9 sends just this first message.
    Send::SendMsg(SendType::AddAchievement, AchievementType::Kill, 1);
    if (floorIndex >= 0 && floorIndex <= 9)
      Send::SendMsg(SendType::AddAchievement, static_cast<AchievementType>(floorIndex + 2), 1);
  }
  // Gives the first row of the type's group, so the table needs a row of that type. The reference
  // belongs to the groups of the running world; fetch it again after ChangeWorld.
  static AchievementData& Row(AchievementType type) {
    return *AchievementMgr::Instance()->GetInfo(type)->dataList.at(0);
  }
  // The default of -1 tells a value that was never stored from a stored 0.
  static int StoredCur(int index) { return LocalSave::GetInt("AchievementCurValue_" + std::to_string(index), -1); }
  static int StoredState(int index) { return LocalSave::GetInt("AchievementState_" + std::to_string(index), -1); }

  AchievementListener heard;
};

TEST_F(AchievementMgrTest, ConditionIsDifficultyTimesConditionTruncated) {
  struct Case {
    int condition;
    float difficulty;
    int expected;
  };
  // 10 x 0.29 is about 2.9 and yields 2, which rules out rounding. A difficulty of 0 yields a goal
  // of 0.
  const Case cases[] = {{100, 1.5f, 150}, {100, 0.33f, 33}, {7, 1.f, 7}, {10, 0.29f, 2}, {3, 0.f, 0}};
  int type = static_cast<int>(AchievementType::Kill);
  for (const Case& c : cases) {
    AddRow(type, static_cast<AchievementType>(type), c.condition, c.difficulty, 0.f);
    // Each case gets a type of its own, because a second row of one type is reported as an error.
    ++type;
  }
  StartWorld();
  std::vector<std::shared_ptr<AchievementData>> all = AchievementMgr::Instance()->GetDataList();
  ASSERT_EQ(all.size(), std::size(cases));
  // Matching by position works because the list keeps the order in which the rows were added.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->GetCondition(), cases[i].expected) << i;
}

TEST_F(AchievementMgrTest, KillsCountForAllKillsAndForTheFloorsOwnRow) {
  AddKillTable();
  StartWorld();
  Kill(3);
  Kill(3);
  Kill(12);  // beyond the tenth floor: only the all-kills row
  EXPECT_EQ(Row(AchievementType::Kill).CurValue(), 3);
  EXPECT_EQ(Row(AchievementType::Kill_4).CurValue(), 2);
  EXPECT_EQ(StoredCur(1), 3);
  EXPECT_EQ(StoredCur(6), 2);  // Kill_4 is type 5, row 6
  for (int t = static_cast<int>(AchievementType::Kill_1); t <= static_cast<int>(AchievementType::Kill_10); ++t) {
    if (t != static_cast<int>(AchievementType::Kill_4)) {
      EXPECT_EQ(Row(static_cast<AchievementType>(t)).CurValue(), 0) << t;
    }
  }
  EXPECT_EQ(StoredState(1), -1);  // the state is written only when it changes
}

TEST_F(AchievementMgrTest, ReachingTheGoalIsAnnouncedOnceAndLaterKillsAreDropped) {
  AddKillTable();
  StartWorld();
  // Two kills stay one short of the floor row's goal of 3, so nothing may be announced or ready to
  // claim yet.
  for (int i = 0; i < 2; ++i) Kill(0);
  EXPECT_EQ(heard.canComplete, 0);
  EXPECT_FALSE(Row(AchievementType::Kill_1).CanComplete());
  EXPECT_EQ(AchievementMgr::Instance()->GetCanCompleteCount(), 0);
  Kill(0);
  EXPECT_EQ(heard.canComplete, 1);
  EXPECT_TRUE(Row(AchievementType::Kill_1).CanComplete());
  EXPECT_FLOAT_EQ(Row(AchievementType::Kill_1).GetProgress(), 1.f);
  // These five reach the all-kills row but not the full floor row, whose count stays at 3 both in
  // memory and in the store.
  for (int i = 0; i < 5; ++i) Kill(0);
  EXPECT_EQ(Row(AchievementType::Kill_1).CurValue(), 3);
  EXPECT_EQ(StoredCur(3), 3);
  EXPECT_EQ(heard.canComplete, 1);
  // Eight kills so far; the all-kills row needs ten.
  EXPECT_EQ(Row(AchievementType::Kill).CurValue(), 8);
  EXPECT_EQ(AchievementMgr::Instance()->GetCanCompleteCount(), 1);
}

TEST_F(AchievementMgrTest, ClaimingAddsTheProfitAndStaysClaimedAcrossWorldsAndRestarts) {
  AddKillTable();
  AchievementMgr* mgr = StartWorld();
  EXPECT_EQ(mgr->GetProfit(), 0.f);

  AchievementData& all = Row(AchievementType::Kill);
  AchievementData& floor5 = Row(AchievementType::Kill_5);
  all.Complete();  // not reached: nothing
  EXPECT_EQ(all.State(), AchievementState::Doing);
  EXPECT_EQ(heard.profitChange, 0);

  // Ten kills on one floor fill both rows: the all-kills row reaches 10, and the Kill_5 row stops
  // at its goal of 3.
  for (int i = 0; i < 10; ++i) Kill(4);
  all.Complete();
  floor5.Complete();
  EXPECT_EQ(all.State(), AchievementState::Complete);
  // The state is stored as a number, 3 for Complete. Row 7 holds Kill_5.
  EXPECT_EQ(StoredState(1), 3);
  EXPECT_EQ(StoredState(7), 3);
  EXPECT_EQ(heard.profitChange, 2);
  // The profits of claimed rows add up: 1.1 + 0.2.
  EXPECT_FLOAT_EQ(mgr->GetProfit(), 1.3f);
  // A claimed row no longer counts as ready to claim.
  EXPECT_EQ(mgr->GetCanCompleteCount(), 0);

  // Claimed rows take no more kills and cannot be claimed twice.
  all.Complete();
  Kill(4);
  EXPECT_EQ(heard.profitChange, 2);
  EXPECT_EQ(all.CurValue(), 10);

  // Two changes in a row would expose a bonus that is added again at each start instead of being
  // worked out afresh. The references all and floor5 point into the old groups and are not used
  // from here on.
  ChangeWorld();
  ChangeWorld();
  EXPECT_FLOAT_EQ(AchievementMgr::Instance()->GetProfit(), 1.3f);
  EXPECT_EQ(Row(AchievementType::Kill).State(), AchievementState::Complete);
  EXPECT_EQ(Row(AchievementType::Kill_5).CurValue(), 3);
  // Progress keeps counting in the next world.
  Kill(6);
  EXPECT_EQ(Row(AchievementType::Kill_7).CurValue(), 1);

  // A fresh process reads the same from the store.
  SingletonRegistry::ResetAllForTests();
  // The reset drops the manager while the table and the stored values stay, so the new one has to
  // rebuild claims and progress from those. The earlier mgr pointer is no longer usable.
  StartWorld();
  EXPECT_FLOAT_EQ(AchievementMgr::Instance()->GetProfit(), 1.3f);
  EXPECT_EQ(Row(AchievementType::Kill_7).CurValue(), 1);
}

TEST_F(AchievementMgrTest, SkipIsFinalAndOnlyFromDoing) {
  AddKillTable();
  StartWorld();
  AchievementInfo* floor2 = AchievementMgr::Instance()->GetInfo(AchievementType::Kill_2);
  floor2->Skip();
  EXPECT_EQ(Row(AchievementType::Kill_2).State(), AchievementState::Skip);
  // Skip is written to the store at once, as 2; row 4 holds Kill_2.
  EXPECT_EQ(StoredState(4), 2);
  // Three kills would meet the goal, but a skipped row takes none, so the Complete below has
  // nothing to claim.
  for (int i = 0; i < 3; ++i) Kill(1);
  EXPECT_EQ(Row(AchievementType::Kill_2).CurValue(), 0);
  Row(AchievementType::Kill_2).Complete();
  EXPECT_EQ(Row(AchievementType::Kill_2).State(), AchievementState::Skip);

  // With the three kills from before, the all-kills row is past its goal of 10 and can be claimed;
  // the Skip after that must not undo the claim.
  for (int i = 0; i < 10; ++i) Kill(0);
  Row(AchievementType::Kill).Complete();
  Row(AchievementType::Kill).Skip();
  EXPECT_EQ(Row(AchievementType::Kill).State(), AchievementState::Complete);
}

TEST_F(AchievementMgrTest, GroupsKeepTableOrderAndDataGapsAreReported) {
  ExpectErrors({"achievement table has more than one row of type", "achievement table has no row of type Kill_",
                "AddAchievement expects (AchievementType, value)"});
  // Types out of numeric order, a second Kill_2 row, and no Kill_3 row at all.
  AddRow(20, AchievementType::Kill_2, 5, 1.f, 0.f);
  AddRow(21, AchievementType::Kill, 5, 1.f, 0.f);
  AddRow(22, AchievementType::Attrack, 5, 1.f, 0.f);
  AddRow(23, AchievementType::Kill_2, 9, 1.f, 0.f);
  StartWorld();
  std::vector<int> order;
  for (const auto& data : AchievementMgr::Instance()->GetDataList()) order.push_back(data->refAchievement->Index);
  // Groups stand in the order their type first appears, and row 23 moves up to join row 20 in the
  // Kill_2 group.
  EXPECT_EQ(order, (std::vector<int>{20, 23, 21, 22}));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "achievement table has more than one row of type Kill_2, row 23"));
  // The extra row still counts, in the first row's group.
  Kill(1);
  EXPECT_EQ(StoredCur(20), 1);
  EXPECT_EQ(StoredCur(23), 1);

  Kill(2);  // Kill_3 has no row
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "achievement table has no row of type Kill_3"));
  // The missing floor row costs just its own count: both kills so far still reach the all-kills
  // row.
  EXPECT_EQ(Row(AchievementType::Kill).CurValue(), 2);
  EXPECT_EQ(AchievementMgr::Instance()->GetProfit(), 0.f);

  // This message lacks the value, so it is reported as malformed.
  Send::SendMsg(SendType::AddAchievement, AchievementType::Kill);
  EXPECT_TRUE(log->ContainsPart("AddAchievement expects"));

  // Claiming a row worth nothing leaves the bonus as it was: nothing to announce.
  for (int i = 0; i < 3; ++i) Send::SendMsg(SendType::AddAchievement, AchievementType::Kill, 1);
  Row(AchievementType::Kill).Complete();
  EXPECT_EQ(Row(AchievementType::Kill).State(), AchievementState::Complete);
  EXPECT_EQ(heard.profitChange, 0);

  // After a clear the handler is gone.
  AchievementMgr::Instance()->Clear();
  // Clear empties the groups but leaves the store alone: row 21 still reads 5 below.
  EXPECT_TRUE(AchievementMgr::Instance()->infoDic.empty());
  Kill(0);
  EXPECT_EQ(StoredCur(21), 5);
}

}  // namespace
