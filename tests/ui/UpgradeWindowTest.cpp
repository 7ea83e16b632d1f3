// The upgrade window over a started game: rows, purchases with money and diamonds, the free
// level for a rewarded ad, and the tabs.
#include <gtest/gtest.h>

#include "FloorScreensFixture.h"
#include "support/TipProbe.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/CulMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/UpgradeView.h"
#include "ui/screens/UpgradeWindow.h"

namespace {

using fgtest::TipText;

class UpgradeWindowTest : public fgtest::FloorScreensTest {
 protected:
  UpgradeInfo* Info(UpgradeType type, size_t i) { return UpgradeMgr::Instance()->GetTypeList(type).at(i); }
  UpgradeWindow* Open() {
    UpgradeWindow::OpenThis();
    UpgradeWindow* w = UpgradeWindow::Instance();
    EXPECT_TRUE(w && w->hasOpen);
    Layout();
    return w;
  }
  // The list cell showing the tab's item (1-based), or nullptr.
  eng::Node* Row(UpgradePanelProxy* tab, int item) {
    for (auto& [cell, index] : tab->circularScroll->VisibleCells())
      if (index == item) return cell;
    ADD_FAILURE() << "item " << item << " is not on show";
    return nullptr;
  }
  float Fill(eng::Node* row) { return At(row, "BG/fillBg/fill")->GetComponent<eng::Image>()->fillAmount(); }
  CurrencyMgr* currency() { return CurrencyMgr::Instance(); }
};

TEST_F(UpgradeWindowTest, RowsShowLevelBarBonusPriceAndTheirButtons) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);
  AddUpgrade(2, UpgradeType::Common, 300, 0.5f, ProfitType::AutoCollectTime, 10, 1.4f);
  AddUpgrade(3, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 10, 2.f);
  StartScreens();
  Info(UpgradeType::Common, 0)->SetLv(3);
  currency()->SetMoney(1e12);
  UpgradeWindow* w = Open();
  EXPECT_TRUE(w->common->ItemGO->activeSelf());
  EXPECT_FALSE(w->epic->ItemGO->activeSelf());

  eng::Node* row = Row(w->common.get(), 1);
  EXPECT_EQ(TextAt(row, "BG/txtName"), "Upgrade 1");
  EXPECT_EQ(TextAt(row, "BG/txtDesc"), "Bonus +5%");
  EXPECT_EQ(TextAt(row, "BG/txtLv"), "LV 3");
  EXPECT_FLOAT_EQ(Fill(row), 0.3f);
  EXPECT_EQ(TextAt(row, "BG/fillBg/Text"), "+15%");
  EXPECT_EQ(TextAt(row, "BG/Btns/btnUpgrade/txtCount"),
            AcNumMgr::ACNum(Info(UpgradeType::Common, 0)->GetCost(), false, 3));
  EXPECT_TRUE(Shown(row, "BG/Btns/btnUpgrade"));
  EXPECT_FALSE(Shown(row, "BG/Btns/btnUpgrade/unactive"));
  EXPECT_FALSE(Shown(row, "BG/Btns/btnAds"));
  EXPECT_FALSE(Shown(row, "BG/over"));
  // Level 0: no bonus under the bar; the timed kinds read in minutes.
  eng::Node* row2 = Row(w->common.get(), 2);
  EXPECT_EQ(TextAt(row2, "BG/txtDesc"), "Bonus +0.5分钟");
  EXPECT_EQ(TextAt(row2, "BG/fillBg/Text"), "");

  // Too poor: the grey cover and the ad's free level; at the top level: the cover, no buttons.
  currency()->SetMoney(0);
  EXPECT_TRUE(Shown(row, "BG/Btns/btnUpgrade/unactive"));
  EXPECT_TRUE(Shown(row, "BG/Btns/btnAds"));
  EXPECT_EQ(TextAt(row, "BG/Btns/btnAds/Text"), "level+1");
  Info(UpgradeType::Common, 0)->SetLv(10);
  currency()->SetMoney(1);  // any balance message refreshes the rows
  EXPECT_EQ(TextAt(row, "BG/txtLv"), "LV 10");
  EXPECT_FLOAT_EQ(Fill(row), 1.f);
  EXPECT_TRUE(Shown(row, "BG/over"));
  EXPECT_FALSE(Shown(row, "BG/Btns/btnUpgrade"));
  EXPECT_FALSE(Shown(row, "BG/Btns/btnAds"));

  // Epic rows never offer the free level, affordable or not.
  Click(w->node(), "Root/BG/btnEpic");
  EXPECT_FALSE(w->common->ItemGO->activeSelf());
  EXPECT_TRUE(w->epic->ItemGO->activeSelf());
  eng::Node* epicRow = Row(w->epic.get(), 1);
  for (double diamonds : {0.0, 100.0}) {
    currency()->SetDiamond(diamonds);
    EXPECT_EQ(Shown(epicRow, "BG/Btns/btnUpgrade/unactive"), diamonds == 0.0);
    EXPECT_FALSE(Shown(epicRow, "BG/Btns/btnAds"));
  }
}

// A money row far from its price says under it how long it takes at today's income, and follows
// the income and the uncollected money each second; a diamond row never shows a wait.
TEST_F(UpgradeWindowTest, AMoneyPriceFarAwaySaysHowLongItTakes) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);
  AddUpgrade(3, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 10, 2.f);
  StartScreens();
  UnlockTo(0);
  const double income = CulMgr::Instance()->GetAllIncome(1);
  ASSERT_GT(income, 0.0);
  const double cost = Info(UpgradeType::Common, 0)->GetCost();
  currency()->SetTempMoney(0.0);
  currency()->SetMoney(cost - income * 300);
  UpgradeWindow* w = Open();
  eng::Node* row = Row(w->common.get(), 1);
  const std::string fiveMin = Lang::Format("afford.in", Lang::Format("afford.min", 5));
  EXPECT_TRUE(Shown(row, "BG/Btns/btnUpgrade/txtEta"));
  EXPECT_EQ(TextAt(row, "BG/Btns/btnUpgrade/txtEta"), fiveMin);

  // Uncollected money counts; it sends no balance message, so the row's own clock picks it up.
  currency()->SetTempMoney(income * 200);
  StepSeconds(1.1f);
  EXPECT_EQ(TextAt(row, "BG/Btns/btnUpgrade/txtEta"), Lang::Format("afford.in", Lang::Format("afford.min", 2)));
  // Within a minute, or affordable: no wait shown.
  currency()->SetTempMoney(income * 250);
  StepSeconds(1.1f);
  EXPECT_FALSE(Shown(row, "BG/Btns/btnUpgrade/txtEta"));
  currency()->SetTempMoney(0.0);
  currency()->SetMoney(cost);
  EXPECT_FALSE(Shown(row, "BG/Btns/btnUpgrade/txtEta"));

  Click(w->node(), "Root/BG/btnEpic");
  currency()->SetDiamond(0);
  StepSeconds(1.1f);
  eng::Node* epicEta = Row(w->epic.get(), 1)->Find("BG/Btns/btnUpgrade/txtEta");
  EXPECT_TRUE(!epicEta || !epicEta->activeInHierarchy());
}

TEST_F(UpgradeWindowTest, BuyingWithMoneyAndWithDiamonds) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);       // 186, then 1720
  AddUpgrade(2, UpgradeType::Common, 150, 0.05f, ProfitType::WeaponAttackSpeed, 10, 1.f);  // 279
  AddUpgrade(3, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 10, 2.f);            // 5, then 7
  StartScreens();
  journal.Watch({SendType::ResearchRefresh});
  currency()->SetMoney(400);
  currency()->SetDiamond(6);
  UpgradeWindow* w = Open();
  eng::Node* row1 = Row(w->common.get(), 1);
  eng::Node* row2 = Row(w->common.get(), 2);
  EXPECT_FALSE(Shown(row2, "BG/Btns/btnUpgrade/unactive"));

  Click(row1, "BG/Btns/btnUpgrade");
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 1);
  EXPECT_DOUBLE_EQ(currency()->Money(), 400 - 186);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ResearchRefresh P0"}));
  EXPECT_EQ(TextAt(row1, "BG/txtLv"), "LV 1");
  EXPECT_EQ(TextAt(row1, "BG/Btns/btnUpgrade/txtCount"), "1.7K");
  EXPECT_TRUE(Shown(row1, "BG/Btns/btnUpgrade/unactive"));
  // The other row follows the new balance: 214 no longer pays for 279.
  EXPECT_TRUE(Shown(row2, "BG/Btns/btnUpgrade/unactive"));
  EXPECT_TRUE(Shown(row2, "BG/Btns/btnAds"));
  // A tap on a covered button buys nothing, and says why.
  Click(row1, "BG/Btns/btnUpgrade");
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 1);
  EXPECT_DOUBLE_EQ(currency()->Money(), 214);
  EXPECT_EQ(TipText(), Lang::Get("tip.noCash"));
  StepSeconds(1.5f);  // one line at a time

  Click(w->node(), "Root/BG/btnEpic");
  eng::Node* epicRow = Row(w->epic.get(), 1);
  Click(epicRow, "BG/Btns/btnUpgrade");
  EXPECT_EQ(Info(UpgradeType::Epic, 0)->Lv(), 1);
  EXPECT_DOUBLE_EQ(currency()->Diamond(), 1);
  EXPECT_DOUBLE_EQ(currency()->Money(), 214);
  EXPECT_EQ(TextAt(epicRow, "BG/Btns/btnUpgrade/txtCount"), "7");
  EXPECT_TRUE(Shown(epicRow, "BG/Btns/btnUpgrade/unactive"));
  Click(epicRow, "BG/Btns/btnUpgrade");
  EXPECT_EQ(Info(UpgradeType::Epic, 0)->Lv(), 1);
  EXPECT_EQ(TipText(), Lang::Get("tip.noDiamondShort"));
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ResearchRefresh P0"}));

  // Closed, the window no longer follows the balances; the close button closes it.
  Click(w->node(), "Root/BG/btnClose");
  EXPECT_FALSE(w->hasOpen);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("UpgradeWindow"));
  currency()->SetDiamond(100);
  EXPECT_TRUE(epicRow->Find("BG/Btns/btnUpgrade/unactive")->activeSelf());
}

TEST_F(UpgradeWindowTest, AFreeLevelForAWatchedAd) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);
  StartScreens();
  journal.Watch({SendType::ResearchRefresh, SendType::MissionValueAdd, SendType::MoneyChange});
  currency()->SetMoney(50);
  UpgradeWindow* w = Open();
  eng::Node* row = Row(w->common.get(), 1);
  ASSERT_TRUE(Shown(row, "BG/Btns/btnAds"));
  StepSeconds(1.f);  // past the offer's first moment
  journal.Take();

  // No ad loaded: no ad, no level, and the tap says why.
  rewarded->loaded = false;
  Click(row, "BG/Btns/btnAds");
  EXPECT_EQ(rewarded->showRequests, 0);
  EXPECT_EQ(TipText(), Lang::Get("ad.notReady"));
  StepSeconds(1.5f);  // one line at a time
  rewarded->SucceedLoad();

  // An ad closed before its end pays nothing.
  Click(row, "BG/Btns/btnAds");
  EXPECT_EQ(AdManager::Instance()->AdName, "FreeUpgrade");
  rewarded->Open();
  rewarded->Close();
  EXPECT_EQ(TipText(), Lang::Get("ad.noReward")) << "the player is told why nothing came";
  StepSeconds(1.5f);
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 0);
  EXPECT_EQ(TipText(), "");

  rewarded->SucceedLoad();
  Click(row, "BG/Btns/btnAds");
  EXPECT_EQ(rewarded->showRequests, 2);
  WatchRewarded();
  EXPECT_EQ(Info(UpgradeType::Common, 0)->Lv(), 1);
  EXPECT_EQ(TipText(), "") << "a watched ad pays and says nothing";
  EXPECT_DOUBLE_EQ(currency()->Money(), 50);
  // Only the level's kind goes out: nothing was spent.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ResearchRefresh P0"}));
  EXPECT_EQ(TextAt(row, "BG/txtLv"), "LV 1");
  EXPECT_TRUE(Shown(row, "BG/Btns/btnAds"));
}

// The player taps the price quickly; the last level bought makes it unaffordable and the ad offer
// comes up beside the finger. The taps that follow are meant for the price: no ad for them.
TEST_F(UpgradeWindowTest, TheAdOfferComingUpIgnoresTheTapsMeantForThePrice) {
  AddUpgrade(1, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);
  StartScreens();
  UpgradeWindow* w = Open();
  eng::Node* row = Row(w->common.get(), 1);
  currency()->SetMoney(Info(UpgradeType::Common, 0)->GetCost());
  ASSERT_FALSE(Shown(row, "BG/Btns/btnAds"));
  Click(row, "BG/Btns/btnUpgrade");
  ASSERT_EQ(Info(UpgradeType::Common, 0)->Lv(), 1);
  ASSERT_TRUE(Shown(row, "BG/Btns/btnAds"));
  StepSeconds(0.3f);
  Click(row, "BG/Btns/btnAds");
  EXPECT_EQ(rewarded->showRequests, 0);
  StepSeconds(0.6f);
  Click(row, "BG/Btns/btnAds");
  EXPECT_EQ(rewarded->showRequests, 1);
}

TEST_F(UpgradeWindowTest, TabsSwitchAndStartAgainAtTheTop) {
  for (int i = 1; i <= 9; ++i) AddUpgrade(i, UpgradeType::Common, 100, 0.05f, ProfitType::WeaponDamage, 10, 1.f);
  AddUpgrade(20, UpgradeType::Epic, 5, 0.1f, ProfitType::WeaponDamage, 10, 2.f);
  StartScreens();
  UpgradeWindow* w = Open();
  Frames(2);
  eng::ScrollRect* sr = w->common->SR;
  // Only the rows in view (plus one) exist.
  EXPECT_LT(w->common->circularScroll->CellCount(), 9);
  w->common->circularScroll->ScrollTo(1.f);
  Frames(1);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.f, 1e-3f);
  EXPECT_EQ(w->common->circularScroll->VisibleCells().back().second, 9);

  Click(w->node(), "Root/BG/btnEpic");
  Click(w->node(), "Root/BG/btnCommon");
  EXPECT_TRUE(w->common->ItemGO->activeSelf());
  EXPECT_FALSE(w->epic->ItemGO->activeSelf());
  Frames(1);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.f, 1e-3f);
  EXPECT_EQ(TextAt(Row(w->common.get(), 1), "BG/txtName"), "Upgrade 1");

  // Reopening starts on Common again, and a tab tap still acts once.
  Click(w->node(), "Root/BG/btnEpic");
  UpgradeWindow::CloseThis();
  Open();
  EXPECT_TRUE(w->common->ItemGO->activeSelf());
  EXPECT_FALSE(w->epic->ItemGO->activeSelf());
  EXPECT_EQ(At(w->node(), "Root/BG/btnEpic")->GetComponent<eng::Button>()->onClick.ListenerCount(), 1u);
}

}  // namespace
