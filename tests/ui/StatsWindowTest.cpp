// The statistics window on a seeded save of both worlds: each floor's income per second is the
// balance formulas' own figure (and what a landed shot really pays), the counters are written
// through, and the window shows the same figures; the main screen's button opens it.
#include <cmath>

#include "MainScreenFixture.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/PlayStats.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/ui/RecycleList.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "refdata/RefEnums.h"
#include "ui/WindowMgr.h"
#include "ui/screens/StatsWindow.h"

namespace {

std::string PerSecond(double v) { return Lang::Format("stats.perSecond", AcNumMgr::ACNum(v, false, 3)); }

class StatsWindowTest : public fgtest::MainScreenTest {
 protected:
  // World 1: floors 0 to 3, floor 0 at level 7 after one reset; world 2: floors 0 and 1. The
  // attack-income upgrade at level 3 and the profit CEO at level 2.
  void Seed() {
    LocalSave::SetInt("ROADLV01", 7);
    LocalSave::SetInt("RESET01", 1);
    LocalSave::SetInt("ROADLV11", 3);
    LocalSave::SetInt("ROADFLV2", 1);
    LocalSave::SetInt("ROADLV02", 4);
    LocalSave::SetInt("RESET12", 2);
    LocalSave::SetInt("4_UpgradeLv", 3);
    LocalSave::SetInt("CEOLv_1", 2);
    StartGame(3);
    Send::SendMsg(SendType::OpenBoost);
    Send::SendMsg(SendType::OpenDoubleIncome, 1800.0);
    StepFrames(1);
  }
  // Checks that every row the list shows carries the window's row of its index; returns the
  // visible rows by name (the first row of each name).
  std::map<std::string, std::string> Shown() {
    std::map<std::string, std::string> out;
    const std::vector<StatsWindow::Row>& rows = StatsWindow::Instance()->rows;
    for (auto [cell, index] : StatsWindow::Instance()->list.get()->VisibleCells()) {
      if (!cell->activeInHierarchy() || index < 1 || index > static_cast<int>(rows.size())) continue;
      std::string name = cell->Find("name")->GetComponent<eng::Text>()->text();
      std::string value = cell->Find("value")->GetComponent<eng::Text>()->text();
      EXPECT_EQ(name, rows[static_cast<size_t>(index - 1)].name) << index;
      EXPECT_EQ(value, rows[static_cast<size_t>(index - 1)].value) << index;
      out.emplace(name, value);
    }
    return out;
  }
};

TEST_F(StatsWindowTest, EachFloorEarnsWhatTheFormulasPayAndTheWindowShowsIt) {
  Seed();
  const CulMgr* cul = CulMgr::Instance();
  const double ceo = 1.0 + CEOMgr::Instance()->GetTypeAddition(CEOSkillType::Profits);
  ASSERT_GT(ceo, 1.0);
  ASSERT_GT(cul->GetAttackIncomeFactor(), 1.0);

  struct Floor {
    int world, bh, lv, reset;
  };
  for (const Floor& f : {Floor{1, 0, 7, 1}, Floor{1, 1, 3, 0}, Floor{1, 3, 1, 0}, Floor{2, 0, 4, 0}, Floor{2, 1, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << "world " << f.world << " floor " << f.bh);
    CulMgr::IncomeFactors x = cul->GetIncomeFactors(f.bh, f.lv, f.reset, f.world);
    const double base = cul->GetSecondsProfit(f.bh, f.lv, f.reset, f.world);
    EXPECT_EQ(x.secondsProfit, base);
    EXPECT_DOUBLE_EQ(x.levelAndSpeed * x.world * x.reset, base);
    EXPECT_EQ(x.reset, std::ldexp(1.0, f.reset));
    EXPECT_EQ(x.doubleIncome, 2.0);
    EXPECT_EQ(x.speedBoost, 2.0);
    const double expected = base * ceo * cul->GetAttackIncomeFactor() * cul->GetWeaponAttackRate() * 2.0 * 2.0;
    EXPECT_NEAR(x.perSecond, expected, expected * 1e-12);
  }

  // What a landed shot of floor 0 really pays: the window's figure over a half-second interval,
  // at the turret's pace.
  RoadControl* road = RoadMgr::Instance()->Current()->GetControl(0);
  ASSERT_EQ(road->RoadLV(), 7);
  CulMgr::IncomeFactors f0 = cul->GetIncomeFactors(0, 7, 1, 1);
  const double before = CurrencyMgr::Instance()->TempMoney();
  road->ShowFlyMoney(eng::Vec3(0.f, 0.f, 0.f), 0.5f);
  const double paid = CurrencyMgr::Instance()->TempMoney() - before;
  EXPECT_NEAR(paid, f0.perSecond / (f0.fireRate * f0.speedBoost) * 0.5, paid * 1e-12);

  // Counters, written through under their own keys.
  CurrencyMgr::Instance()->AddMoney(500.0);
  CurrencyMgr::Instance()->DecreaseMoney(200.0);
  CurrencyMgr::Instance()->AddDiamond(30.0);
  CurrencyMgr::Instance()->AddDiamond(-12.0);
  PlayStats::EnemyDefeated(0, 1);
  PlayStats::EnemyDefeated(0, 1);
  PlayStats::EnemyDefeated(1, 2);
  EXPECT_GE(PlayStats::MoneyEarned(), 500.0);
  EXPECT_EQ(LocalSave::GetDouble(PlayStats::MONEY_SPENT), 200.0);
  EXPECT_EQ(LocalSave::GetDouble(PlayStats::DIAMOND_EARNED), 30.0);
  EXPECT_EQ(LocalSave::GetDouble(PlayStats::DIAMOND_SPENT), 12.0);
  EXPECT_EQ(LocalSave::GetInt("StatKills01", 0), 2);
  EXPECT_EQ(LocalSave::GetInt("StatKills12", 0), 1);

  // The main screen's button opens the window, which shows the same figures.
  TapMain("Root/Top/btnStats");
  StepFrames(2);
  ASSERT_TRUE(WindowMgr::Instance()->IsOpen("StatsWindow"));
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  StepFrames(1);
  std::map<std::string, std::string> rows = Shown();
  EXPECT_EQ(rows[Lang::Format("stats.floor", 1, 7, 1)], PerSecond(f0.perSecond));
  double world1 = 0.0;
  for (int bh = 0; bh <= 3; ++bh) {
    RoadControl* rc = RoadMgr::Instance()->Current()->GetControl(bh);
    world1 += cul->GetIncomeFactors(bh, rc->RoadLV(), rc->ReSet(), 1).perSecond;
  }
  EXPECT_EQ(rows[Lang::Format("stats.world", 1)], PerSecond(world1));
  EXPECT_EQ(rows["  " + Lang::Get("stats.kills")], "2");  // floor 1 of world 1: the first such row

  // The totals sit at the end of the list.
  StatsWindow::Instance()->list.get()->ScrollTo(1.f);
  StepFrames(2);
  rows = Shown();
  EXPECT_EQ(rows[Lang::Get("stats.moneySpent")], AcNumMgr::ACNum(200.0, false, 3));
  EXPECT_EQ(rows[Lang::Get("stats.diamondsEarned")], AcNumMgr::ACNum(30.0, false, 3));
  EXPECT_EQ(rows[Lang::Get("stats.killsTotal")], "3");
  EXPECT_EQ(rows[Lang::Get("stats.ads")], "0");
  // World 2 does not run: it counts what offline time and rewards pay for it.
  std::vector<StatsWindow::Row> all = StatsWindow::BuildRows();
  auto world2 = std::find_if(all.begin(), all.end(), [](auto& r) { return r.name == Lang::Format("stats.worldIdle", 2); });
  ASSERT_NE(world2, all.end());
  EXPECT_EQ(world2->value, PerSecond(cul->GetSecondsProfit(0, 4, 0, 2) + cul->GetSecondsProfit(1, 1, 2, 2)));
}

TEST_F(StatsWindowTest, PlayTimeCountsWholeSecondsAndResetsCount) {
  StartGame(0);
  StepSeconds(2.5f, 0.1f);
  EXPECT_EQ(PlayStats::PlaySeconds(), 2);
  EXPECT_EQ(LocalSave::GetInt(PlayStats::PLAY_SECONDS, 0), 2);
  RoadControl* road = RoadMgr::Instance()->Current()->GetControl(0);
  road->SetRoadLV(25);
  road->ReSetThis();
  EXPECT_EQ(PlayStats::Resets(), 1);
  EXPECT_EQ(road->ReSet(), 1);
}

}  // namespace
