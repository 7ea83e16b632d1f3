/*
 * Checks how the wheel picks a slot and what a slot pays, on small tables that the tests fill
 * themselves. Rows must be in the RefSpin table before the manager's Init, which builds the slot
 * list and the weight total from them. A spin yields a row index, and the slot found under that
 * index pays through CurrencyMgr. Draws are predicted from the shared random engine, so nothing
 * else may draw between a prediction and its spin.
 */
#include "progression/SpinMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Send.h"
#include "engine/time/Random.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionType.h"
#include "progression/RewardIncome.h"
#include "progression/SpinInfo.h"
#include "refdata/RefSpin.h"
#include "support/Fixture.h"

namespace {

struct MissionReports {
  std::vector<std::pair<MissionType, double>> seen;
  // Relies on the message layout: the mission type comes first, the amount second as a double.
  void On(const Objs& objs) { seen.emplace_back(objs.at(0).As<MissionType>(), objs.at(1).As<double>()); }
};

class SpinMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RefSpin::cacheMap.clear();
    RewardIncome::PinForTests(0.0);
    CurrencyMgr::Instance()->Init();
    Send::RegisterMsg(SendType::MissionValueAdd, BroadcastCallBack(&reports, &MissionReports::On));
  }
  void TearDown() override {
    RewardIncome::PinForTests(std::nullopt);
    RefSpin::cacheMap.clear();
    WorldTest::TearDown();
  }

  // The table owns the row. The returned pointer lets a test change the row later and is valid
  // only until the table is cleared.
  static RefSpin* AddRow(int index, RewardType type, int value, int probability) {
    auto row = std::make_unique<RefSpin>();
    row->Index = index;
    row->RewardType = type;
    row->Value = value;
    row->Probability = probability;
    return RefSpin::cacheMap.Set(index, std::move(row));
  }
  static SpinMgr* StartWorld() {
    SpinMgr::Instance()->Init();
    return SpinMgr::Instance();
  }
  // The draw GetSpinIndex will make from the current random state, without consuming it.
  static int NextDraw(int total) {
    // Copies the engine, draws, then puts the copy back, so the next spin sees the same number.
    // Range leaves out its upper bound, hence total + 1 to get 1..total.
    std::mt19937_64 saved = eng::Random::Engine();
    int r = eng::Random::Range(1, total + 1);
    eng::Random::Engine() = saved;
    return r;
  }

  MissionReports reports;
};

// The running weights are 5, 15, 100 and 100. A draw of 5 gives row 1, 6 and 15 give row 2, 16
// gives row 3; row 4 adds nothing to the sum, so row 3 has always reached the draw first.
TEST_F(SpinMgrTest, TheDrawPicksTheFirstRowWhoseRunningWeightReachesIt) {
  AddRow(1, RewardType::Coin, 60, 5);
  AddRow(2, RewardType::Diamond, 5, 10);
  AddRow(3, RewardType::Coin, 300, 85);
  AddRow(4, RewardType::Diamond, 50, 0);  // never wins
  SpinMgr* mgr = StartWorld();
  ASSERT_EQ(mgr->totalProbability, 100);
  ASSERT_EQ(mgr->infoList.size(), 4u);

  auto expectedFor = [](int r) { return r <= 5 ? 1 : r <= 15 ? 2 : 3; };
  std::map<int, int> wins;
  std::map<int, bool> edgeSeen;
  for (int i = 0; i < 20000; ++i) {
    int r = NextDraw(100);
    int index = mgr->GetSpinIndex();
    ASSERT_EQ(index, expectedFor(r)) << "draw " << r;
    ++wins[index];
    for (int edge : {1, 5, 6, 15, 16, 100})
      if (r == edge) edgeSeen[edge] = true;
  }
  // Each edge value is expected about 200 times in 20000 draws; a missing one would leave a
  // boundary between rows untested.
  EXPECT_EQ(edgeSeen.size(), 6u);
  EXPECT_EQ(wins.count(4), 0u);
  EXPECT_NEAR(wins[1] / 20000.0, 0.05, 0.01);
  EXPECT_NEAR(wins[2] / 20000.0, 0.10, 0.01);
  EXPECT_NEAR(wins[3] / 20000.0, 0.85, 0.01);
}

TEST_F(SpinMgrTest, OddsAreTheSameAfterWorldChangesAndWeightChangesFallBackToTheLastRow) {
  AddRow(7, RewardType::Coin, 60, 30);
  RefSpin* last = AddRow(8, RewardType::Diamond, 2, 70);
  SpinMgr* mgr = StartWorld();
  // Weights that piled up over the restarts would give 400 after these four Inits instead of 100.
  for (int i = 0; i < 3; ++i) {
    mgr->Clear();
    EXPECT_TRUE(mgr->infoList.empty());
    mgr->Init();
  }
  EXPECT_EQ(mgr->infoList.size(), 2u);
  EXPECT_EQ(mgr->totalProbability, 100);

  // The wheel was built with 100; the table now sums to 40: draws above 40 give the last row.
  last->Probability = 10;
  bool sawHighDraw = false;
  for (int i = 0; i < 200; ++i) {
    int r = NextDraw(100);
    int index = mgr->GetSpinIndex();
    // Row 7 covers 1..30 and row 8 now covers 31..40 by weight. From 41 on no running weight
    // reaches the draw, and the last row is the fallback.
    EXPECT_EQ(index, r <= 30 ? 7 : 8) << r;
    sawHighDraw = sawHighDraw || r > 40;
  }
  EXPECT_TRUE(sawHighDraw);
}

TEST_F(SpinMgrTest, MoneySlotsPayIncomeSecondsAndCountAsEarnedDiamondSlotsPayDiamonds) {
  AddRow(1, RewardType::Coin, 60, 1);
  AddRow(2, RewardType::Diamond, 5, 1);
  SpinMgr* mgr = StartWorld();
  std::shared_ptr<SpinInfo> money = mgr->GetSpinInfo(1);
  std::shared_ptr<SpinInfo> diamonds = mgr->GetSpinInfo(2);
  ASSERT_TRUE(money && diamonds);

  // Nothing earns yet: money slots show and pay 0.
  EXPECT_EQ(money->GetRewardValue(), 0.0);
  money->GetReward();
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), 0.0);

  RewardIncome::PinForTests(250.0);
  // The row's value of 60 is seconds of income: 60 * 250 = 15000.
  EXPECT_EQ(money->GetRewardValue(), 15000.0);
  // Drops whatever the zero payout reported, so that only the next payout is compared.
  reports.seen.clear();
  money->GetReward();
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), 15000.0);
  EXPECT_EQ(reports.seen, (std::vector<std::pair<MissionType, double>>{{MissionType::Earn, 15000.0}}));

  reports.seen.clear();
  // The row's value is the amount itself, so the pinned income of 250 leaves it at 5.
  EXPECT_EQ(diamonds->GetRewardValue(), 5.0);
  diamonds->GetReward();
  EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), 5.0);
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), 15000.0);
  EXPECT_TRUE(reports.seen.empty());
}

// With no rows the index is 0 and the lookup gives null, so a caller has to check the slot before
// paying it.
TEST_F(SpinMgrTest, AnEmptyWheelNamesNoSlot) {
  SpinMgr* mgr = StartWorld();
  EXPECT_EQ(mgr->totalProbability, 0);
  EXPECT_EQ(mgr->GetSpinIndex(), 0);
  EXPECT_EQ(mgr->GetSpinInfo(0), nullptr);
}

}  // namespace
