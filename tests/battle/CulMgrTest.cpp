/*
 * Checks the balance formulas of CulMgr: floor prices, income, enemy strength, turret bands,
 * projectile rolls, upgrade totals and config loading. The fixture first puts simple round numbers
 * into the manager, and each test then changes the public fields it needs and compares the getters
 * with figures worked out by hand. The manager is shared state reached through cul(), so the order
 * of writes and reads inside a test matters. Some tests also set up roads, upgrades or CEO
 * bonuses, since the results draw on those managers too, and the failure cases read the recorded
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BattleFixture.h"
#include "base/Send.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "progression/CEOMgr.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeMgr.h"

namespace {

using fgtest::BattleTest;

class CulMgrTest : public BattleTest {
 protected:
  // The base set-up runs first, then the values are written, so these are the ones in force when a
  // test body starts. The price and income figures below are worked out from them.
  void SetUp() override {
    BattleTest::SetUp();
    CulMgr* c = cul();
    c->InitLockMoney = 1.0;
    c->InitLevelUpMoney = 3.0;
    c->worldGradient = 2.5f;
    c->listSpeed = fgtest::ProductSpeeds();
  }
};

TEST_F(CulMgrTest, UnlockPricesPerWorldFloorAndCeoDiscount) {
  struct Case {
    int world;
    int bh;
    double expected;
  };
  const Case cases[] = {
      {1, 0, 0.0},                   // world 1's first floor is free
      {2, 0, 6200.0 * 2.5},          // world 2: 6200 x worldGradient
      {1, 1, 4000.0},                // 10^3 x 4
      {1, 5, 160000000.0},           // 10^7 x 16
      {1, 9, 99999997952.0 * 28.0},  // 10^11 in single precision
      {2, 1, 4000.0 * 2.5},
  };
  // The world has to be switched before the price is asked, because GetRoadUnLockMoney takes only
  // the floor.
  for (const Case& c : cases) {
    SetWorld(c.world);
    EXPECT_DOUBLE_EQ(cul()->GetRoadUnLockMoney(c.bh), c.expected) << "world " << c.world << " floor " << c.bh;
  }
  // Floors 1 to 4 follow UpgradePrice1, floors 5 to 9 UpgradePrice2.
  SetWorld(1);
  // Bonuses are added to 1, so -0.25 leaves three quarters: floor 4 drops from 13,000,000 to
  // 9,750,000. Floor 5 is asked next to show that it keeps its full price.
  CEOMgr::Instance()->additionDic[CEOSkillType::UpgradePrice1] = -0.25f;
  EXPECT_DOUBLE_EQ(cul()->GetRoadUnLockMoney(4), 1e6 * 13 * (1.0 + static_cast<double>(-0.25f)));
  EXPECT_DOUBLE_EQ(cul()->GetRoadUnLockMoney(5), 160000000.0);
  CEOMgr::Instance()->additionDic[CEOSkillType::UpgradePrice2] = -0.5f;
  EXPECT_DOUBLE_EQ(cul()->GetRoadUnLockMoney(5), 80000000.0);
  // The free first floor stays free with both discounts set.
  EXPECT_DOUBLE_EQ(cul()->GetRoadUnLockMoney(0), 0.0);
}

// The arguments are floor, level and resets. Level enters as twice its value (24 gives 48), and
// each reset doubles the price, so three resets multiply it by 8.
TEST_F(CulMgrTest, LevelUpPriceDoublesPerResetAndScalesWithWorld) {
  EXPECT_DOUBLE_EQ(cul()->GetRoadLvMoney(0, 1, 0), 3.0 * 10 * 2);
  EXPECT_DOUBLE_EQ(cul()->GetRoadLvMoney(0, 1, 3), 3.0 * 10 * 2 * 8);
  EXPECT_DOUBLE_EQ(cul()->GetRoadLvMoney(2, 24, 0), 3.0 * 3 * 1000 * 48);
  EXPECT_DOUBLE_EQ(cul()->GetRoadLvMoney(9, 1, 0), 3.0 * 10 * 1e10 * 2);
  SetWorld(2);
  // In world 1 this price would be 3 x 10 x 2 x 2 = 120; the gradient of 2.5 makes it 300.
  EXPECT_DOUBLE_EQ(cul()->GetRoadLvMoney(0, 1, 1), 3.0 * 10 * 2.5 * 2 * 2);
}

TEST_F(CulMgrTest, IncomePerSecondAtTheLevelBounds) {
  // Announced up front because the level 0 request at the end logs this error on purpose.
  ExpectErrors({"CulMgr.GetSecondsProfit: no income speed for"});
  // Level 1 reads entry 0 with the factor 10; floor 1 earns ten times floor 0.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 1, 0, 1), 10.0);
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(1, 1, 0, 1), 100.0);
  // The factor is widened from a float as in the code under test; a plain 1.05 would differ in the
  // last digits.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 2, 0, 1), 17.0 * static_cast<double>(1.05f));
  // Level 25 and above earn alike: 178 x 5.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 25, 0, 1), 890.0);
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 40, 0, 1), cul()->GetSecondsProfit(0, 25, 0, 1));
  // Each reset doubles; world 2 takes the power factor.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 1, 2, 1), 40.0);
  // One step beyond world 1 applies the gradient once: 10 x 2.5 = 25.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 1, 0, 2), 25.0);
  // 10^9 x 178 rounds in single precision before it is widened.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(9, 25, 0, 1), 178000003072.0 * 5.0);
  // Before the first Init has filled the list (the first world start asks early), the table answers.
  cul()->listSpeed.clear();
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 25, 0, 1), 890.0);
  // A level the product table lacks earns nothing and says why.
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, 0, 0, 1), 0.0);
  EXPECT_TRUE(log->ContainsPart("no income speed for level 0"));
}

TEST_F(CulMgrTest, AllIncomeCountsUnlockedFloorsOfEveryWorld) {
  // Two buildings of ten floors with hand-set states.
  RoadMgr* roads = RoadMgr::Instance();
  for (int g = 1; g <= 2; ++g) {
    roads->roadMsgSums.emplace_back(g);
    std::vector<RoadControl*> controls;
    for (int bh = 0; bh < 10; ++bh) {
      auto* road = scene->CreateNode("floor")->AddComponent<RoadControl>();
      // None does not count as owned, so a floor earns nothing until its state is set below.
      road->lockCdt = LockCdt::None;
      controls.push_back(road);
    }
    roads->roadMsgSums.back().SetControl(controls);
  }
  // These references are taken only after both buildings have been added, since growing the vector
  // could move its entries and leave them dangling.
  auto& w1 = roads->roadMsgSums[0].roadControls;
  auto& w2 = roads->roadMsgSums[1].roadControls;
  w1[0]->lockCdt = LockCdt::UnLock;
  w1[0]->m_RoadLV = 25;
  w1[1]->lockCdt = LockCdt::UnLock;
  w1[1]->m_ReSet = 1;
  w1[2]->lockCdt = LockCdt::Lock;  // not owned yet
  w2[0]->lockCdt = LockCdt::UnShowUnLock;
  w2[1]->lockCdt = LockCdt::UnShowLock;
  // Floor 0 at level 25 gives 890, floor 1 with one reset gives 100 x 2 = 200, and world 2's first
  // floor gives 10 x 2.5 = 25, in total 1115. UnShowUnLock counts as owned; Lock and UnShowLock do
  // not.
  double one = 890.0 + 200.0 + 25.0;
  EXPECT_DOUBLE_EQ(cul()->GetAllIncome(1), one);
  EXPECT_DOUBLE_EQ(cul()->GetAllIncome(0), 0.0);
  // The argument is a number of seconds, so a minute yields 60 x 1115 = 66,900.
  EXPECT_DOUBLE_EQ(cul()->GetAllIncome(60), 60.0 * one);

  // The sum is kept between asks: each change of what it is made from shows at the next one.
  auto expected = [&] {
    double sum = 0;
    for (int g = 1; g <= 2; ++g)
      for (int bh = 0; bh < 10; ++bh) {
        const RoadControl* r = roads->roadMsgSums[static_cast<size_t>(g - 1)].roadControls[bh];
        if (r->lockCdt == LockCdt::UnLock || r->lockCdt == LockCdt::UnShowUnLock)
          sum += cul()->GetSecondsProfit(bh, r->RoadLV(), r->ReSet(), g);
      }
    return sum;
  };
  // The changes build on each other and their order counts: the last one doubles entry 8, which
  // matters because the first has put world 1's floor 1 at level 9.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a level", [&] { w1[1]->m_RoadLV = 9; }},
      {"a reset", [&] { w1[0]->m_ReSet = 2; }},
      {"a floor bought", [&] { w1[2]->lockCdt = LockCdt::UnLock; }},
      {"the other world's floor locked", [&] { w2[0]->lockCdt = LockCdt::Lock; }},
      {"the other world's floor again", [&] { w2[0]->lockCdt = LockCdt::UnShowUnLock; }},
      {"the world gradient", [&] { cul()->worldGradient *= 3.f; }},
      {"a speed row", [&] { cul()->listSpeed[8] *= 2.f; }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_DOUBLE_EQ(cul()->GetAllIncome(1), expected()) << c.what;
    // Asking again without a change must give the same sum, here for two seconds.
    EXPECT_DOUBLE_EQ(cul()->GetAllIncome(2), 2 * expected()) << c.what;
  }
}

TEST_F(CulMgrTest, EnemyNumbersAndThreatFloors) {
  // These pairs fit 2 + level / 2 in whole numbers: level 3 gives 2 + 1 = 3 and level 25 gives 2 +
  // 12 = 14.
  const std::pair<int, int> maxima[] = {{1, 2}, {2, 3}, {3, 3}, {10, 7}, {25, 14}};
  for (auto [lv, n] : maxima) EXPECT_EQ(cul()->GetEnemyMax(lv), n) << "level " << lv;

  CulMgr* c = cul();
  c->EnemyHealth = 40;
  c->EnemyHealthGraient = 0.1f;
  c->EnemyHealthRate = 1;
  // (1 + 0.1 x 3) x (0.1 + 40) = 52.13 in single precision, truncated; the level plays no part.
  EXPECT_EQ(c->GetEnemyHealth(1, false, 3.f), 52);
  EXPECT_EQ(c->GetEnemyHealth(25, false, 3.f), 52);
  EXPECT_EQ(c->GetEnemyHealth(1, true, 3.f), 104);
  // At 36 the health is 4.6 x 40.1 = 184.46, cut to 184, and the flag makes it 368.
  EXPECT_EQ(c->GetEnemyHealth(1, true, 36.f), 2 * c->GetEnemyHealth(1, false, 36.f));

  c->InitCreateTime = 3.5f;
  c->CreateTimeGradient = 0.08f;
  c->CreateTimeMin = 1.2f;
  EXPECT_FLOAT_EQ(c->GetCreateTime(1, 0), 3.5f);
  EXPECT_FLOAT_EQ(c->GetCreateTime(1, 10), 3.5f - 0.8f);
  // The formula alone would give 3.5 - 80, far below zero, so the minimum of 1.2 takes over. At 10
  // the result is still 2.7.
  EXPECT_FLOAT_EQ(c->GetCreateTime(1, 1000), 1.2f);

  c->LvTimeGradient = {10, 11, 12, 13, 14};
  // Each entry covers five levels: 1 to 5 read the first and 6 starts the second. Level 30 would
  // fall beyond the fifth entry and keeps the last one.
  const std::pair<int, int> floors[] = {{1, 10}, {5, 10}, {6, 11}, {21, 14}, {24, 14}, {25, 14}, {30, 14}};
  for (auto [lv, t] : floors) EXPECT_EQ(c->GetThreatLevel(lv), t) << "level " << lv;
}

TEST_F(CulMgrTest, TurretModelAndWeaponLevelOfEveryBand) {
  struct Case {
    int lv, model, weapon;
  };
  // Up to level 25 the model is (level - 1) / 5 and the weapon level is the remainder: 24 gives 23
  // / 5 = 4, remainder 3. Higher levels stay at model 4, weapon level 4, so no sixth model is
  // asked for.
  const Case cases[] = {{1, 0, 0},  {5, 0, 4},  {6, 1, 0},  {10, 1, 4}, {11, 2, 0},
                        {21, 4, 0}, {24, 4, 3}, {25, 4, 4}, {26, 4, 4}, {40, 4, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(cul()->RoadLv2WeaponLx(c.lv), c.model) << "level " << c.lv;
    EXPECT_EQ(cul()->RoadLv2WeaponLv(c.lv), c.weapon) << "level " << c.lv;
  }
}

TEST_F(CulMgrTest, ProjectileRollsRangesAndSpeeds) {
  CulMgr* c = cul();
  BulletAttr& a = c->bulletAttrs[2];
  a.BulletDamage = 100;
  a.BulletSputteringDamage = 50;
  a.BulletSputteringDamageGradient = 5.f;
  a.BulletSputteringRange = 3.f;
  a.BulletSputteringRangeGradient = 0.f;
  a.AttackSpeedMin = 1.6f;
  a.BulletSpeed = 1.25f;
  // With no spread the rolls are fixed, which allows the exact comparisons below.
  a.BulletAccuracy = 0.f;
  c->ExtraWeaponDamage = 0.f;
  c->ExtraWeaponSputteringDamage = 0.f;
  c->ExtraWeaponSputteringRange = 0.2f;
  EXPECT_EQ(c->GetBulletDamage(2), 100);
  EXPECT_EQ(c->GetBulletSputteringDamage(2, 0), 50);
  // Weapon level 4 adds 4 x 5 to the base of 50.
  EXPECT_EQ(c->GetBulletSputteringDamage(2, 4), 70);
  // 3 x 1.2 = 3.6 comes back whole.
  EXPECT_FLOAT_EQ(c->GetBulletSputteringRange(2, 0), 3.f);
  // With these values the rate is the minimum of 1.6 even at level 17.
  EXPECT_FLOAT_EQ(c->GetWeaponSpeed(2, 17), 1.6f);
  EXPECT_FLOAT_EQ(c->GetBulletSpeed(2), 1.25f);

  c->ExtraWeaponSputteringDamage = 0.5f;
  // The splash bonus gives 50 x 1.5 = 75. The direct hit has its own bonus field, which turns 100
  // into 200 just below.
  EXPECT_EQ(c->GetBulletSputteringDamage(2, 0), 75);
  c->ExtraWeaponDamage = 1.f;
  EXPECT_EQ(c->GetBulletDamage(2), 200);

  // Every roll is spread by up to the accuracy either way.
  a.BulletAccuracy = 0.2f;
  c->ExtraWeaponSputteringDamage = 0.f;
  int lo = 1000, hi = 0;
  for (int i = 0; i < 400; ++i) {
    int d = c->GetBulletSputteringDamage(2, 0);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  // A spread of 0.2 around 50 allows 40 to 60. The two checks after these need rolls below 45 and
  // above 55, so a spread that is too narrow or one-sided fails.
  EXPECT_GE(lo, 40);
  EXPECT_LE(hi, 60);
  EXPECT_LT(lo, 45);
  EXPECT_GT(hi, 55);
}

TEST_F(CulMgrTest, DerivedDamagesOnlyWhenEnabled) {
  CulMgr* c = cul();
  c->InitLevelUpMoney = 8.0;
  c->upGradient = 1.5f;
  c->InitLvUpTime = 60.0;
  // 7 is a marker the formula does not produce for this turret, so an unwanted overwrite would
  // show.
  c->bulletAttrs[0].BulletDamage = 7;
  c->IsSetWeaponDamage = false;
  c->InitWeaponAttackDamage();
  EXPECT_EQ(c->bulletAttrs[0].BulletDamage, 7);
  c->IsSetWeaponDamage = true;
  c->InitWeaponAttackDamage();
  // For model 0 this is 12 x 5 / 60 = 1, and for model 4 it is 12 x 25 / 60 = 5.
  const int expected[] = {1, 2, 3, 4, 5};  // 8 x 1.5 x (5m + 5) / 60
  for (int m = 0; m < 5; ++m) EXPECT_EQ(c->bulletAttrs[m].BulletDamage, expected[m]) << "model " << m;
}

TEST_F(CulMgrTest, UpgradeTotalsFromInitAndFromEachPurchase) {
  UpgradeMgr* upgrades = UpgradeMgr::Instance();
  upgrades->Init();
  // The first common upgrade of a kind, bought to a level.
  auto buy = [&](ProfitType kind, int lv) {
    for (UpgradeInfo* info : upgrades->GetTypeList(UpgradeType::Common))
      if (info->refUpgrade->ProfitType == kind) {
        info->SetLv(lv);
        return;
      }
    FAIL() << "no common upgrade of kind " << static_cast<int>(kind);
  };
  buy(ProfitType::WeaponDamage, 3);
  buy(ProfitType::WeaponSputteringRange, 2);
  const float damage = upgrades->GetProfit(ProfitType::WeaponDamage);
  // Without a positive profit, the comparisons that follow could pass on zeros.
  ASSERT_GT(damage, 0.f);
  CulMgr* c = cul();
  // Emptied so that the 25 rows found afterwards must come from Init.
  c->listSpeed.clear();
  c->Init();
  // Bought in an earlier session: in force from the first hit.
  EXPECT_FLOAT_EQ(c->ExtraWeaponSputteringDamage, damage);
  EXPECT_FLOAT_EQ(c->ExtraWeaponSputteringRange, upgrades->GetProfit(ProfitType::WeaponSputteringRange));
  // The WeaponDamage upgrade feeds the splash bonus, not the field with the similar name.
  EXPECT_FLOAT_EQ(c->ExtraWeaponDamage, 0.f);
  EXPECT_EQ(c->listSpeed.size(), 25u);
  c->bulletAttrs[2].BulletAccuracy = 0.f;
  // The expected value is cut to a whole number by the cast, as the getter's result is.
  EXPECT_EQ(c->GetBulletSputteringDamage(2, 0),
            static_cast<int>((1.0 + static_cast<double>(damage)) * c->bulletAttrs[2].BulletSputteringDamage));

  buy(ProfitType::WeaponDamage, 6);
  buy(ProfitType::AttackIncome, 4);
  Send::SendMsg(SendType::ResearchRefresh, ProfitType::WeaponDamage);
  EXPECT_FLOAT_EQ(c->ExtraWeaponSputteringDamage, upgrades->GetProfit(ProfitType::WeaponDamage));
  EXPECT_GT(c->ExtraWeaponSputteringDamage, damage);
  EXPECT_FLOAT_EQ(c->ExtraWeaponAttackIncome, 0.f);  // only the bought kind is re-read
  Send::SendMsg(SendType::ResearchRefresh, ProfitType::AttackIncome);
  EXPECT_FLOAT_EQ(c->ExtraWeaponAttackIncome, upgrades->GetProfit(ProfitType::AttackIncome));

  c->Clear();
  // After Clear the manager no longer reacts to the message, so the later purchase must leave this
  // total as it was.
  const float before = c->ExtraWeaponSputteringDamage;
  buy(ProfitType::WeaponDamage, 9);
  Send::SendMsg(SendType::ResearchRefresh, ProfitType::WeaponDamage);
  EXPECT_FLOAT_EQ(c->ExtraWeaponSputteringDamage, before);
}

TEST_F(CulMgrTest, ShippedConfigCarriesEveryValue) {
  CulMgr* c = cul();
  // A fatal check, because the values below mean nothing if the file did not load.
  ASSERT_TRUE(c->LoadConfig(CulMgr::kDefaultConfig));
  EXPECT_FALSE(log->ContainsPart("CulMgr"));
  EXPECT_EQ(c->bulletAttrs.size(), 5u);
  EXPECT_EQ(c->LvTimeGradient.size(), 5u);
  EXPECT_GT(c->InitLockMoney, 0.0);
  EXPECT_GT(c->InitLevelUpMoney, 0.0);
  // The ceiling must lie above the last band's threat floor, or the top levels would have no room
  // to rise.
  EXPECT_GT(c->ThreatMax, c->LvTimeGradient[4]);
  EXPECT_LT(c->WeaponAttackRangeMin, c->WeaponAttackRangeMax);
  EXPECT_GT(c->CreateTimeMin, 0.f);
  for (const BulletAttr& a : c->bulletAttrs) {
    EXPECT_GT(a.AttackSpeedMin, 0.5f) << a.name;  // longer than the aiming turn
    EXPECT_GT(a.BulletSpeed, 0.f) << a.name;
    EXPECT_GT(a.BulletSputteringDamage, 0) << a.name;
    EXPECT_GT(a.BulletSputteringRange, 0.f) << a.name;
  }
  // Only turret models 0 and 1 are required to have a range limit.
  EXPECT_GT(c->bulletAttrs[0].BulletSputteringRangeLimit, 0.f);
  EXPECT_GT(c->bulletAttrs[1].BulletSputteringRangeLimit, 0.f);
}

TEST_F(CulMgrTest, BrokenConfigKeepsTheValuesAndSaysSo) {
  ExpectErrors({"CulMgr: balance config test unreadable: [json.", "CulMgr: balance config missing: config/",
                "CulMgr: bulletAttrs needs", "CulMgr: no projectile attributes for turret"});
  CulMgr* c = cul();
  c->ThreatMax = 77;
  // The text holds a readable ThreatMax of 5 before it breaks off, so applying it halfway would
  // replace the 77 set above.
  EXPECT_FALSE(c->LoadConfigText("{ \"ThreatMax\": 5,", "test"));
  EXPECT_EQ(c->ThreatMax, 77);
  EXPECT_TRUE(log->ContainsPart("CulMgr: balance config test unreadable"));
  EXPECT_FALSE(c->LoadConfig("config/no_such_balance"));
  EXPECT_TRUE(log->ContainsPart("balance config missing: config/no_such_balance"));
  // A list that is too short is reported, but the load still succeeds and the other values are
  // taken over.
  EXPECT_TRUE(c->LoadConfigText(R"({"ThreatMax": 5, "bulletAttrs": [{"name": "only"}]})", "short"));
  EXPECT_EQ(c->ThreatMax, 5);
  EXPECT_TRUE(log->ContainsPart("bulletAttrs needs 5 entries, found 1"));
  // A model the data lacks is an error line and no damage, not a crash.
  EXPECT_EQ(c->GetBulletSputteringDamage(3, 0), 0);
  EXPECT_TRUE(log->ContainsPart("no projectile attributes for turret model 3"));
}

}  // namespace
