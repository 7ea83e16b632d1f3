#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeMgr.h"
#include "refdata/RefUpgrade.h"

namespace {

struct Counter {
  explicit Counter(SendType t) : type(t) { Send::RegisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
  ~Counter() { Send::UnregisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
  void On(const Objs& objs) {
    ++count;
    if (type == SendType::AddAchievement && objs[0].As<AchievementType>() == AchievementType::Kill) ++kills;
  }
  SendType type;
  int count = 0;
  int kills = 0;
};

class HeadlessBattleTest : public fgtest::BattleWorldTest {
 protected:
  // A new scene, store and pool, in world 1, for the next case of a loop.
  void FreshWorld() {
    SingletonRegistry::ResetAllForTests();
    scene = std::make_unique<eng::Scene>();
    eng::Scene::SetCurrent(scene.get());
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
    ObjectPool::Instance()->Init();
    templates = fgtest::BuildBattleTemplates();
    SetWorld(1);
  }
};

TEST_F(HeadlessBattleTest, AMinuteOnTheFirstFloorEarnsExactlyPerLandedShot) {
  for (float ceo : {0.f, 0.25f}) {
    FreshWorld();
    StartGame();
    CEOMgr::Instance()->additionDic[CEOSkillType::Profits] = ceo;
    RoadControl* road = Floor(0);
    road->Show();
    const int threatAtStart = road->ThreatLevel();
    Counter payouts(SendType::TempMoneyChange);
    Counter achievements(SendType::AddAchievement);
    Counter hits(SendType::MissionValueAdd);
    StepSeconds(60.f);

    const float interval = road->weaponControl->GetNowShot()->maxTime;
    const double perShot =
        cul()->GetSecondsProfit(0, 1, 0, 1) * static_cast<double>(interval) * (1.0 + static_cast<double>(ceo));
    EXPECT_GT(achievements.kills, 5) << "ceo " << ceo;
    EXPECT_GT(hits.count, achievements.kills);
    EXPECT_GT(road->ThreatLevel(), threatAtStart);
    // The turret was busy: close to one landed shot per interval once the first enemy came in range.
    EXPECT_GT(payouts.count, static_cast<int>(45.f / interval)) << "ceo " << ceo;
    EXPECT_LE(payouts.count, static_cast<int>(60.f / interval) + 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), perShot * payouts.count) << "ceo " << ceo;
  }
}

// The attack-speed rows (2 "Rapid Loader", 9 "Hyper Servo") make every turret fire more often, each
// shot still paying the model's full interval of income; the attack-income rows (4 "Bounty
// Contracts", 11 "Golden Contracts") raise every payout by their total. Speed is bought in play
// (the ResearchRefresh path), income is read from the store at start (the restart path).
TEST_F(HeadlessBattleTest, AttackSpeedAndAttackIncomeUpgradesBringMoreShotsAndMoneyPerMinute) {
  struct Case {
    const char* name;
    int boughtInPlay[2][2];  // {row, levels}
    int stored[2][2];
  };
  const Case cases[] = {
      {"none", {{2, 0}, {9, 0}}, {{4, 0}, {11, 0}}},
      {"attack speed", {{2, 20}, {9, 10}}, {{4, 0}, {11, 0}}},
      {"attack income", {{2, 0}, {9, 0}}, {{4, 20}, {11, 10}}},
  };
  struct Result {
    int shots = 0;
    double money = 0.0;
    double perShot = 0.0;
  } results[3];
  for (int c = 0; c < 3; ++c) {
    FreshWorld();
    for (const auto& [row, lv] : cases[c].stored) LocalSave::SetInt(std::to_string(row) + "_UpgradeLv", lv);
    StartGame();
    for (const auto& [row, lv] : cases[c].boughtInPlay) {
      UpgradeInfo* info = nullptr;
      for (UpgradeType tab : {UpgradeType::Common, UpgradeType::Epic})
        for (UpgradeInfo* u : UpgradeMgr::Instance()->GetTypeList(tab))
          if (u->refUpgrade->Index == row) info = u;
      ASSERT_NE(info, nullptr) << "upgrade row " << row;
      for (int i = 0; i < lv; ++i) info->Upgrade(true);
    }
    RoadControl* road = Floor(0);
    road->Show();
    StepSeconds(20.f);  // enemies reach the turret's range
    const double before = CurrencyMgr::Instance()->TempMoney();
    Counter payouts(SendType::TempMoneyChange);
    StepSeconds(120.f);
    results[c].shots = payouts.count;
    results[c].money = CurrencyMgr::Instance()->TempMoney() - before;
    results[c].perShot = results[c].money / payouts.count;
  }
  const Result& none = results[0];
  const Result& speed = results[1];
  const Result& income = results[2];
  const double basePerShot = cul()->GetSecondsProfit(0, 1, 0, 1) * static_cast<double>(cul()->GetWeaponSpeed(0, 0));
  ASSERT_GT(none.shots, 60);
  EXPECT_NEAR(none.perShot, basePerShot, basePerShot * 1e-9);
  // Speed total 20 x 0.03 + 10 x 0.05 = 1.1: the clock runs 2.1 times as fast; enemies, not the
  // turret, cap the count once it kills faster than they come.
  EXPECT_GT(speed.shots, none.shots * 3 / 2);
  EXPECT_NEAR(speed.perShot, basePerShot, basePerShot * 1e-9);
  EXPECT_GT(speed.money, none.money * 1.5);
  // Income total 20 x 0.02 + 10 x 0.05 = 0.9 on every payout.
  EXPECT_NEAR(income.perShot, basePerShot * 1.9, basePerShot * 1e-6);
  EXPECT_GT(income.money, none.money * 1.7);
}

}  // namespace
