#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "base/ToolMgr.h"
#include "engine/time/Random.h"
#include "flow/LevelMgr.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"

namespace {

class CEOTest : public fgtest::EconomyTest {
 protected:
  CEOMgr* ceos() { return CEOMgr::Instance(); }
  CEOInfo* CEO(int index) { return ceos()->GetInfo(index); }
  std::vector<int> Levels() {
    std::vector<int> out;
    for (const auto& info : ceos()->infoList) out.push_back(info->Lv());
    return out;
  }
  void SetDiamonds(double d) { CurrencyMgr::Instance()->SetDiamond(d); }
  double Diamonds() { return CurrencyMgr::Instance()->Diamond(); }
};

TEST_F(CEOTest, WeightedPickTakesTheFirstRunningSumThatReachesTheDraw) {
  AddCEO(1, "", 1);
  AddCEO(2, "", 3);
  AddCEO(3, "", 6);
  StartGame();
  std::vector<CEOInfo*> all{CEO(1), CEO(2), CEO(3)};
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {4, 2}, {5, 3}, {10, 3}};
  for (auto [r, index] : cases) EXPECT_EQ(CEOMgr::PickByWeight(all, r), CEO(index)) << r;
  EXPECT_EQ(CEOMgr::PickByWeight(all, 11), nullptr);
}

TEST_F(CEOTest, FirstHireIsFreeAndFixedThenHiresAreDrawnByWeightAtTheirPrice) {
  AddCEO(4, "", 1);
  AddCEO(2, "", 100);
  AddCEO(9, "", 300);
  AddCEO(7, "", 600);
  StartGame();
  journal.Watch({SendType::CEOUpgrade, SendType::DiamondChange});
  EXPECT_DOUBLE_EQ(ceos()->GetHireCost(0), 0);
  EXPECT_TRUE(ceos()->CanHire(0));

  // The first hire ignores the weights: the first CEO of the table, for nothing.
  ceos()->RandomHire(false);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(ceos()->HireCount(), 1);
  EXPECT_EQ(LocalSave::GetInt("HireCEOCount", -1), 1);
  EXPECT_EQ(LocalSave::GetInt("CEOLv_4", -1), 1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DiamondChange 0", "CEOUpgrade"}));

  // The second costs 20 and is drawn among the rest with a draw from 1 to their total weight.
  SetDiamonds(19);
  EXPECT_FALSE(ceos()->CanHire(0));
  ceos()->RandomHire(false);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0, 0}));
  SetDiamonds(65);
  eng::Random::Seed(2024);
  const int r = ToolMgr::RangeWithMax(1, 1000);
  CEOInfo* expected = CEOMgr::PickByWeight({CEO(2), CEO(9), CEO(7)}, r);
  eng::Random::Seed(2024);
  ceos()->RandomHire(false);
  EXPECT_EQ(expected->Lv(), 1) << "draw " << r;
  EXPECT_DOUBLE_EQ(Diamonds(), 45);
  EXPECT_EQ(ceos()->HireCount(), 2);

  // The third costs 40; the draw leaves out everyone already hired.
  ceos()->RandomHire(false);
  EXPECT_DOUBLE_EQ(Diamonds(), 5);
  EXPECT_EQ(ceos()->HireCount(), 3);
  int hired = 0;
  for (int lv : Levels()) hired += lv;
  EXPECT_EQ(hired, 3);

  // A free hire neither pays nor counts.
  ceos()->RandomHire(true);
  EXPECT_DOUBLE_EQ(Diamonds(), 5);
  EXPECT_EQ(ceos()->HireCount(), 3);
  EXPECT_FALSE(ceos()->HasCEOLock());

  // Everyone hired: nothing is spent and nothing changes.
  SetDiamonds(500);
  journal.Take();
  ceos()->RandomHire(false);
  EXPECT_DOUBLE_EQ(Diamonds(), 500);
  EXPECT_EQ(ceos()->HireCount(), 3);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(CEOTest, DrawsFollowTheWeights) {
  AddCEO(1, "", 1);
  AddCEO(2, "", 1);
  AddCEO(3, "", 3);
  AddCEO(4, "", 0);
  StartGame();
  // Past the first hires, so every draw goes by weight; CEO 1 is already hired.
  CEO(1)->SetLv(1);
  ceos()->SetHireCount(5);
  int wins[5] = {};
  for (int i = 0; i < 4000; ++i) {
    ceos()->RandomHire(true);
    for (int index = 2; index <= 4; ++index) {
      if (CEO(index)->Lv() == 1) {
        ++wins[index];
        CEO(index)->SetLv(0);
      }
    }
  }
  EXPECT_EQ(wins[4], 0);  // no weight, never drawn
  EXPECT_NEAR(wins[3] / 4000.0, 0.75, 0.03);
  EXPECT_NEAR(wins[2] / 4000.0, 0.25, 0.03);
}

TEST_F(CEOTest, UnhiredCEOsWithoutWeightCostNothing) {
  ExpectErrors({"No CEO can be drawn: the unhired CEOs have no"});
  AddCEO(1, "", 5);
  AddCEO(2, "", 0);
  AddCEO(3, "", 0);
  StartGame();
  ceos()->RandomHire(false);
  SetDiamonds(100);
  ceos()->RandomHire(false);
  EXPECT_DOUBLE_EQ(Diamonds(), 100);
  EXPECT_EQ(ceos()->HireCount(), 1);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "No CEO can be drawn: the unhired CEOs have no hire weight"));
}

TEST_F(CEOTest, LevelUpPricesAndLimits) {
  AddCEO(1, "", 1, 10);
  StartGame();
  CEOInfo* ceo = CEO(1);
  ceo->Upgrade(true);  // hired
  const std::pair<int, double> prices[] = {{1, 10}, {2, 12}, {3, 14}, {4, 16}};
  for (auto [lv, price] : prices) {
    ceo->SetLv(lv);
    EXPECT_DOUBLE_EQ(ceo->GetCost(), price) << lv;
  }
  ceo->SetLv(1);
  SetDiamonds(9);
  EXPECT_FALSE(ceo->CanUpgrade());
  ceo->Upgrade(false);
  EXPECT_EQ(ceo->Lv(), 1);
  SetDiamonds(36);
  ceo->Upgrade(false);
  ceo->Upgrade(false);
  EXPECT_EQ(ceo->Lv(), 3);
  EXPECT_DOUBLE_EQ(Diamonds(), 36 - 10 - 12);
  EXPECT_EQ(LocalSave::GetInt("CEOLv_1", -1), 3);
  ceo->SetLv(4);
  EXPECT_FALSE(ceo->IsMax());
  ceo->SetLv(5);
  EXPECT_TRUE(ceo->IsMax());
}

TEST_F(CEOTest, SkillTotalsByKind) {
  ExpectErrors({"error RefCEOSkill key", "CEO 2 skill index is not a number"});
  AddSkill(1, CEOSkillType::Profits, 0.05f);
  AddSkill(2, CEOSkillType::AwayTime, 5.f);
  AddSkill(3, CEOSkillType::Profits, 0.03f);
  AddSkill(4, CEOSkillType::FloorTime, -0.05f);
  AddCEO(1, "1", 10);
  AddCEO(2, "3, 2,99,x,4", 10);  // 99 has no row, x is not a number: both skipped
  AddCEO(3, "2", 10);
  LocalSave::SetInt("CEOLv_1", 3);
  LocalSave::SetInt("CEOLv_2", 2);
  StartGame();
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "error RefCEOSkill key:99"));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "CEO 2 skill index is not a number: \"x\""));
  ASSERT_EQ(CEO(2)->skillList.size(), 3u);
  EXPECT_EQ(CEO(2)->skillList[1]->Index, 2);
  EXPECT_FLOAT_EQ(CEO(2)->GetSkillAddition(*CEO(2)->skillList[0]), 0.06f);

  auto totals = [&] {
    return std::vector<float>{
        ceos()->GetTypeAddition(CEOSkillType::Profits), ceos()->GetTypeAddition(CEOSkillType::AwayTime),
        ceos()->GetTypeAddition(CEOSkillType::FloorTime), ceos()->GetTypeAddition(CEOSkillType::UpgradePrice2)};
  };
  auto expectTotals = [&](std::vector<float> want) {
    std::vector<float> got = totals();
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "kind " << i;
  };
  // 0.05 x 3 + 0.03 x 2; the unhired third CEO adds nothing; no one has UpgradePrice2.
  expectTotals({0.21f, 10.f, -0.1f, 0.f});

  // A level-up goes over the bus and the totals follow.
  CEO(3)->Upgrade(true);
  expectTotals({0.21f, 15.f, -0.1f, 0.f});

  // Two world changes rebuild the list and leave the totals as they were.
  LevelMgr::Instance()->GoToWorld(2);
  LevelMgr::Instance()->GoToWorld(1);
  expectTotals({0.21f, 15.f, -0.1f, 0.f});
  EXPECT_EQ(ceos()->infoList.size(), 3u);
}

TEST_F(CEOTest, BuildingHiresAndWhetherAnythingCanBeDone) {
  AddCEO(1, "", 1, 30, 0);
  AddCEO(2, "", 1, 10, 3);
  AddCEO(3, "", 1, 10, 0);
  StartGame();
  // The free first hire is always possible.
  EXPECT_TRUE(ceos()->CanUnlockOrUpgrade());
  ceos()->RandomHire(false);
  EXPECT_FALSE(ceos()->CanUnlockOrUpgrade());  // CEO 1 wants 30, CEO 2 costs 60, CEO 3 costs 20
  SetDiamonds(19);
  EXPECT_FALSE(ceos()->CanUnlockOrUpgrade());
  SetDiamonds(20);
  EXPECT_TRUE(ceos()->CanUnlockOrUpgrade());  // CEO 3 at 20 x the hire count

  // A CEO of a building costs 20 x its building id and leaves the hire count alone.
  EXPECT_DOUBLE_EQ(ceos()->GetHireCost(3), 60);
  SetDiamonds(70);
  EXPECT_TRUE(ceos()->CanHire(3));
  ceos()->HireCEO(CEO(2));
  EXPECT_DOUBLE_EQ(Diamonds(), 10);
  EXPECT_EQ(CEO(2)->Lv(), 1);
  EXPECT_EQ(ceos()->HireCount(), 1);
  // Without a building the price follows the hire count.
  ceos()->HireCEO(CEO(3));
  EXPECT_DOUBLE_EQ(Diamonds(), -10);
  EXPECT_EQ(CEO(3)->Lv(), 1);
  EXPECT_FALSE(ceos()->HasCEOLock());
  ceos()->HireCEO(nullptr);
  EXPECT_EQ(ceos()->GetInfo(42), nullptr);
  SetDiamonds(9);
  EXPECT_FALSE(ceos()->CanUnlockOrUpgrade());
  SetDiamonds(10);
  EXPECT_TRUE(ceos()->CanUnlockOrUpgrade());  // a level-up of CEO 2 or 3
}

}  // namespace
