/*
 * Checks the rules of the upgrade shop: what a level costs, when it can be bought, what a purchase
 * changes, and how levels add up to bonuses. A test first adds table rows, then calls StartGame,
 * and after that works on the UpgradeInfo objects that UpgradeMgr lists per type. Balances live in
 * CurrencyMgr and levels in LocalSave, so a purchase is checked on both sides as well as through
 * the recorded messages. Expected numbers are written out by hand, so a change to a formula shows
 * up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "flow/LevelMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"

namespace {

class UpgradeTest : public fgtest::EconomyTest {
 protected:
  // The index is the position inside the list of that type, not the Index column of the table. The
  // list is fetched again on every call, so the helper still works after a world change or a
  // restart has rebuilt it, and at() throws on a position that does not exist.
  UpgradeInfo* Info(UpgradeType type, size_t i) { return UpgradeMgr::Instance()->GetTypeList(type).at(i); }
};

TEST_F(UpgradeTest, PricesByLevel) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 20, 1.f);
  AddUpgrade(2, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 20, 2.f);
  AddUpgrade(3, UpgradeType::Common, 300, 0.5f, ProfitType::AutoCollectTime, 10, 1.4f);
  AddUpgrade(4, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 200, 1.f);
  StartGame();
  UpgradeInfo* common = Info(UpgradeType::Common, 0);
  UpgradeInfo* epic = Info(UpgradeType::Epic, 0);
  UpgradeInfo* steep = Info(UpgradeType::Common, 1);

  // Money prices fit base x 10^floor(e) x (1 + frac(e)), with e = 0.86 x (level + 1) x the last
  // AddUpgrade argument. At level 2 the first upgrade has e = 2.58, so 100 x 100 x 1.58 = 15800.
  // Diamond prices rise in a straight line instead: 5 + 3 x 2 = 11 at level 3.
  const struct {
    UpgradeInfo* info;
    int lv;
    double cost;
  } cases[] = {
      {common, 0, 186}, {common, 1, 1720}, {common, 2, 15800},
      {epic, 0, 5},     {epic, 3, 11},     {steep, 0, 3612},  // e = 1.204: 300 x 10 x 1.204
  };
  for (const auto& c : cases) {
    c.info->SetLv(c.lv);
    // The tolerance is relative because rates such as 1.4f are not exact in single precision; a
    // fixed one would be too strict for 15800 or too loose for 5.
    EXPECT_NEAR(c.info->GetCost(), c.cost, c.cost * 1e-6) << c.info->refUpgrade->Index << " at level " << c.lv;
  }

  // A price past the single-precision range is infinite: no balance reaches it.
  UpgradeInfo* huge = Info(UpgradeType::Common, 2);
  // The maximum here is 200, so level 60 is refused for its price and not for being the last
  // level.
  huge->SetLv(60);  // e = 52.46: 10^52 overflows a float
  EXPECT_TRUE(std::isinf(huge->GetCost()));
  CurrencyMgr::Instance()->SetMoney(1e300);
  EXPECT_FALSE(huge->CanUpgrade());
  EXPECT_EQ(huge->CanFreeUpgradeCount(), 1);
}

TEST_F(UpgradeTest, AffordabilityMaximumAndTheFreeLevel) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 2, 1.f);
  AddUpgrade(2, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 2, 2.f);
  StartGame();
  UpgradeInfo* common = Info(UpgradeType::Common, 0);
  UpgradeInfo* epic = Info(UpgradeType::Epic, 0);
  auto* currency = CurrencyMgr::Instance();

  // One below the price of 186, then exactly the price: having just enough must count as
  // affordable. The free level is offered in the opposite case, while the balance falls short.
  currency->SetMoney(185);
  currency->SetDiamond(1000);  // diamonds do not pay for money upgrades
  EXPECT_FALSE(common->CanUpgrade());
  EXPECT_EQ(common->CanFreeUpgradeCount(), 1);
  currency->SetMoney(186);
  EXPECT_TRUE(common->CanUpgrade());
  EXPECT_EQ(common->CanFreeUpgradeCount(), 0);

  currency->SetDiamond(4);
  currency->SetMoney(1e9);  // and money does not pay for diamond upgrades
  EXPECT_FALSE(epic->CanUpgrade());
  EXPECT_EQ(epic->CanFreeUpgradeCount(), 1);
  currency->SetDiamond(5);
  EXPECT_TRUE(epic->CanUpgrade());

  // At the maximum neither the paid nor the free level is available, although the balance of 1e9
  // would cover the price. Progress is level over maximum, so 2 / 2 gives 1 and 1 / 2 gives 0.5.
  common->SetLv(2);
  EXPECT_TRUE(common->IsMax());
  EXPECT_FALSE(common->CanUpgrade());
  EXPECT_EQ(common->CanFreeUpgradeCount(), 0);
  EXPECT_FLOAT_EQ(common->GetLvProgress(), 1.f);
  common->SetLv(1);
  EXPECT_FLOAT_EQ(common->GetLvProgress(), 0.5f);
}

TEST_F(UpgradeTest, BuyingPaysReportsAndBroadcasts) {
  AddUpgrade(7, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 20, 1.f);
  AddUpgrade(8, UpgradeType::Epic, 5, 0.5f, ProfitType::BoostTime, 20, 2.f);
  StartGame();
  auto* currency = CurrencyMgr::Instance();
  currency->SetMoney(1000);
  currency->SetDiamond(20);
  // Watching starts after the balances are set, so the first Take holds nothing but the effects of
  // the purchase.
  journal.Watch({SendType::ResearchRefresh, SendType::MissionValueAdd, SendType::MoneyChange, SendType::DiamondChange});

  Info(UpgradeType::Common, 0)->Upgrade(false);
  EXPECT_DOUBLE_EQ(currency->Money(), 1000 - 186);
  EXPECT_EQ(LocalSave::GetInt("7_UpgradeLv", -1), 1);
  // The spend is reported to the missions (flag 0), then the level's kind is broadcast.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"MoneyChange 814", "MissionValueAdd ? 186 0i", "ResearchRefresh P0"}));

  // A diamond purchase sends no MissionValueAdd: spending progress is counted for money alone. The
  // number after P follows the profit type of the upgrade, 0 for WeaponDamage and 5 for BoostTime.
  Info(UpgradeType::Epic, 0)->Upgrade(false);
  EXPECT_DOUBLE_EQ(currency->Diamond(), 15);
  EXPECT_EQ(LocalSave::GetInt("8_UpgradeLv", -1), 1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DiamondChange 15", "ResearchRefresh P5"}));

  // The level offered for a rewarded ad: no balance, no mission progress.
  Info(UpgradeType::Common, 0)->Upgrade(true);
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 2);
  EXPECT_DOUBLE_EQ(currency->Money(), 814);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ResearchRefresh P0"}));

  // Without a check the purchase still happens: the callers guard it.
  currency->SetMoney(0);
  // Drops the MoneyChange caused by setting the balance to zero. The purchase that follows costs
  // 15800 at level 2 and takes the balance below zero.
  journal.Take();
  Info(UpgradeType::Common, 0)->Upgrade(false);
  EXPECT_LT(currency->Money(), 0);
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 3);
}

TEST_F(UpgradeTest, BonusTotalsAndTheirTexts) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 20, 1.f);
  AddUpgrade(2, UpgradeType::Common, 300, 0.5f, ProfitType::AutoCollectTime, 10, 1.4f);
  AddUpgrade(3, UpgradeType::Epic, 20, 1.f, ProfitType::AutoCollectTime, 5, 10.f);
  AddUpgrade(4, UpgradeType::Epic, 20, 0.25f, ProfitType::FreeCash, 5, 10.f);
  StartGame();
  auto* mgr = UpgradeMgr::Instance();
  EXPECT_FLOAT_EQ(mgr->GetProfit(ProfitType::AutoCollectTime), 0.f);
  Info(UpgradeType::Common, 1)->SetLv(4);
  Info(UpgradeType::Epic, 0)->SetLv(1);
  Info(UpgradeType::Common, 0)->SetLv(3);
  // Sums level x profit over both types of upgrade: 4 x 0.5 from the money upgrade plus 1 x 1 from
  // the diamond one. WeaponDamage gets 3 x 0.05 = 0.15.
  EXPECT_FLOAT_EQ(mgr->GetProfit(ProfitType::AutoCollectTime), 3.f);
  EXPECT_FLOAT_EQ(mgr->GetProfit(ProfitType::WeaponDamage), 0.15f);
  EXPECT_FLOAT_EQ(mgr->GetProfit(ProfitType::BoostTime), 0.f);

  // Level 0 in this table means the current level: the first upgrade stands at 3, so 0 reads
  // "+15%" while an explicit 1 reads "+5%". Time bonuses are shown in minutes, the others here as
  // percentages.
  const struct {
    UpgradeInfo* info;
    int lv;
    const char* text;
  } cases[] = {
      {Info(UpgradeType::Common, 0), 1, "+5%"},      {Info(UpgradeType::Common, 0), 0, "+15%"},
      {Info(UpgradeType::Common, 1), 1, "+0.5分钟"}, {Info(UpgradeType::Common, 1), 0, "+2分钟"},
      {Info(UpgradeType::Epic, 1), 3, "+75%"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.info->GetProfitStr(c.lv), c.text);
  EXPECT_FLOAT_EQ(Info(UpgradeType::Common, 0)->GetProfit(4), 0.2f);
}

TEST_F(UpgradeTest, TabsKeepTableOrderAndLevelsOutliveWorlds) {
  AddUpgrade(5, UpgradeType::Epic, 10, 0.1f, ProfitType::WeaponDamage, 10, 5.f);
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 20, 1.f);
  AddUpgrade(3, UpgradeType::Common, 200, 0.04f, ProfitType::WeaponSputteringRange, 10, 1.4f);
  StartGame();
  auto ids = [](const std::vector<UpgradeInfo*>& list) {
    std::vector<int> out;
    for (auto* info : list) out.push_back(info->refUpgrade->Index);
    return out;
  };
  auto* mgr = UpgradeMgr::Instance();
  EXPECT_EQ(ids(mgr->GetTypeList(UpgradeType::Common)), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(mgr->GetTypeList(UpgradeType::Epic)), (std::vector<int>{5}));

  Info(UpgradeType::Common, 1)->Upgrade(true);
  Info(UpgradeType::Epic, 0)->Upgrade(true);
  Info(UpgradeType::Epic, 0)->Upgrade(true);
  // The upgrades before this line are free ones, so no balance is needed. Changing the world must
  // keep the levels of both types.
  LevelMgr::Instance()->GoToWorld(2);
  EXPECT_EQ(Info(UpgradeType::Common, 1)->Lv(), 1);
  EXPECT_EQ(Info(UpgradeType::Epic, 0)->Lv(), 2);
  EXPECT_EQ(mgr->GetTypeList(UpgradeType::Common).size(), 2u);  // rebuilt, not appended

  Restart();
  EXPECT_EQ(Info(UpgradeType::Epic, 0)->Lv(), 2);
  // Upgrade 5 at level 2 gives 2 x 0.1; upgrade 1 has the same profit type but is still at level 0
  // and adds nothing.
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance()->GetProfit(ProfitType::WeaponDamage), 0.2f);

  // Clear empties the tabs; a tab without rows reads as an empty list.
  UpgradeMgr::Instance()->Clear();
  EXPECT_TRUE(UpgradeMgr::Instance()->GetTypeList(UpgradeType::Common).empty());
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance()->GetProfit(ProfitType::WeaponDamage), 0.f);

  // ResetAll reads the levels back from the store.
  UpgradeMgr::Instance()->Init();
  // Written after Init on purpose: the objects already hold level 1 by then, so 7 can only appear
  // if ResetAll goes back to the store.
  LocalSave::SetInt("3_UpgradeLv", 7);
  UpgradeMgr::Instance()->ResetAll();
  EXPECT_EQ(Info(UpgradeType::Common, 1)->Lv(), 7);
}

}  // namespace
