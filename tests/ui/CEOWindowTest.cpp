// The CEO window: the free first hire and the paid ones after it, the cards with their level,
// skill lines and level-up price, and the diamond tip when the balance falls short.
#include <gtest/gtest.h>

#include "base/Lang.h"

#include "ProgressScreensFixture.h"
#include "base/LocalSave.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/ui/Image.h"
#include "sdk/AdManager.h"
#include "flow/LevelMgr.h"
#include "progression/CEOMgr.h"
#include "ui/screens/CEOView.h"
#include "ui/screens/CEOWindow.h"

namespace {

const std::string kHire = "Win_CEOWindow/Root/BG/hire/btnHire";
const std::string kCard = "Win_RewardCardWindow/Root";

class CEOWindowTest : public fgtest::ProgressScreensTest {
 protected:
  std::string Card(int i, const char* part) {
    return "Win_CEOWindow/Root/BG/CEOBG/CEOS/CEO" + std::to_string(i) + (*part ? "/" : "") + part;
  }
  int Hired() {
    int n = 0;
    for (auto& c : CEOMgr::Instance()->infoList) n += c->Lv() > 0;
    return n;
  }
  // The "没有钻石" tip is on show over the CEO window.
  bool NoDiamondTip() {
    eng::Node* tip = AutoTipGBMgr::tip()[0];
    return tip && tip->Find("Text")->GetComponent<eng::Text>()->text() == "没有钻石";
  }
};

TEST_F(CEOWindowTest, TheFirstHireIsFreeAndTheSecondCostsTwentyDiamonds) {
  StartGame();
  Open("CEOWindow");
  EXPECT_EQ(TextAt(kHire + "/txtCount"), "免费");
  EXPECT_TRUE(Shown(Card(0, "unactive")));
  EXPECT_FALSE(Shown(Card(0, "BG/btnCollect")));

  Tap(kHire);
  EXPECT_EQ(CEOMgr::Instance()->HireCount(), 1);
  EXPECT_EQ(CEOMgr::Instance()->infoList[0]->Lv(), 1);  // the first hire is always the first CEO
  EXPECT_EQ(TextAt(kHire + "/txtCount"), "20");
  EXPECT_FALSE(Shown(Card(0, "unactive")));
  EXPECT_TRUE(Shown(Card(0, "BG/btnCollect")));
  EXPECT_EQ(TextAt(Card(0, "BG/Text")), "Lv 1");
  EXPECT_EQ(TextAt(Card(0, "BG/Text (1)")), "陈米娅");
  EXPECT_EQ(TextAt(Card(0, "BG/btnCollect/txtCount")), "10");
  // The reveal: a card with who joined, the portrait and what they give; it goes by itself.
  StepSeconds(0.3f);
  ASSERT_TRUE(IsOpen("RewardCardWindow"));
  EXPECT_EQ(TextAt(kCard + "/title/txtTitle"), Lang::Get("ceo.cardHired"));
  EXPECT_EQ(TextAt(kCard + "/txtHeadline"), Lang::Format("ceo.hired", "陈米娅"));
  EXPECT_EQ(TextAt(kCard + "/txtDetail"), CEOView::SkillLines(*CEOMgr::Instance()->infoList[0]));
  EXPECT_EQ(At(kCard + "/icon")->GetComponent<eng::Image>()->spriteName(),
            CEOMgr::Instance()->infoList[0]->GetCEOIcon());
  StepSeconds(CEOWindow::kRevealSeconds - 0.6f);
  EXPECT_TRUE(IsOpen("RewardCardWindow"));
  StepSeconds(0.5f);
  EXPECT_FALSE(IsOpen("RewardCardWindow"));
  EXPECT_TRUE(IsOpen("CEOWindow"));

  // The prices the diamonds do not reach are greyed, and follow the balance.
  EXPECT_TRUE(Shown(kHire + "/unactive"));
  EXPECT_TRUE(Shown(Card(0, "BG/btnCollect/unactive")));
  // Short of diamonds: the tip, nothing hired.
  CurrencyMgr::Instance()->SetDiamond(19);
  EXPECT_TRUE(Shown(kHire + "/unactive"));
  EXPECT_FALSE(Shown(Card(0, "BG/btnCollect/unactive")));
  Tap(kHire);
  EXPECT_TRUE(NoDiamondTip());
  EXPECT_EQ(Hired(), 1);
  EXPECT_EQ(Diamond(), 19);

  CurrencyMgr::Instance()->SetDiamond(20);
  EXPECT_FALSE(Shown(kHire + "/unactive"));
  Tap(kHire);
  EXPECT_EQ(Hired(), 2);
  EXPECT_EQ(Diamond(), 0);
  EXPECT_EQ(TextAt(kHire + "/txtCount"), "40");
  // A tap anywhere on the card takes it away before its time.
  StepSeconds(0.3f);
  ASSERT_TRUE(IsOpen("RewardCardWindow"));
  Tap(kCard);
  EXPECT_FALSE(IsOpen("RewardCardWindow"));
}

// The card counts as a reward on screen: an interstitial asked for meanwhile waits until it goes.
TEST_F(CEOWindowTest, NoInterstitialOverTheHireCard) {
  StartGame();
  inter->SucceedLoad();
  Open("CEOWindow");
  Tap(kHire);
  StepSeconds(0.3f);
  ASSERT_TRUE(IsOpen("RewardCardWindow"));
  const int shown = inter->showRequests;
  AdManager::Instance()->ShowInterstitialAD();
  StepSeconds(1.f);
  EXPECT_EQ(inter->showRequests, shown);
  Tap(kCard + "/btnOK");
  StepSeconds(0.5f);
  EXPECT_EQ(inter->showRequests, shown + 1);
}

TEST_F(CEOWindowTest, CardsShowLevelSkillsAndPriceAndLevelUpToFive) {
  LocalSave::SetInt("CEOLv_1", 3);  // Floor income 0.05 a level
  LocalSave::SetInt("CEOLv_2", 3);  // Offline time limit 5 minutes a level
  LocalSave::SetInt("CEOLv_7", 4);  // two skills
  StartGame();
  Open("CEOWindow");
  EXPECT_EQ(TextAt(Card(0, "BG/Text (2)")), "楼层收入 +15%");
  EXPECT_EQ(TextAt(Card(1, "BG/Text (2)")), "离线时长上限 +15 分钟");
  EXPECT_EQ(TextAt(Card(6, "BG/Text (2)")), "楼层收入 +12%\n离线收益 +20%");
  // Not hired: what hiring it would give (its first level), not +0.
  EXPECT_EQ(TextAt(Card(3, "BG/Text (2)")), "第2-5层解锁价格 -3%");
  EXPECT_EQ(TextAt(Card(0, "BG/btnCollect/txtCount")), "14");        // 10 + 2 x 3 - 2

  // Level 4 still offers a level-up, level 5 does not; short of diamonds shows the tip.
  CurrencyMgr::Instance()->SetDiamond(25);
  Tap(Card(6, "BG/btnCollect"));
  EXPECT_EQ(CEOMgr::Instance()->infoList[6]->Lv(), 5);
  EXPECT_EQ(Diamond(), 1);  // 18 + 2 x 4 - 2 = 24
  EXPECT_EQ(TextAt(Card(6, "BG/Text")), "Lv 5");
  EXPECT_FALSE(Shown(Card(6, "BG/btnCollect")));
  EXPECT_FLOAT_EQ(CEOMgr::Instance()->GetTypeAddition(CEOSkillType::AwayProfit), 0.25f);  // 0.05 x 5
  // The promotion has its card: the new level and what it gives now.
  StepSeconds(0.3f);
  ASSERT_TRUE(IsOpen("RewardCardWindow"));
  EXPECT_EQ(TextAt(kCard + "/title/txtTitle"), Lang::Get("ceo.cardPromoted"));
  EXPECT_EQ(TextAt(kCard + "/txtHeadline"), Lang::Format("ceo.promoted", CEOMgr::Instance()->infoList[6]->GetName(), 5));
  EXPECT_EQ(TextAt(kCard + "/txtDetail"), "楼层收入 +15%\n离线收益 +25%");
  Tap(kCard + "/btnOK");

  Tap(Card(0, "BG/btnCollect"));
  EXPECT_TRUE(NoDiamondTip());
  EXPECT_EQ(CEOMgr::Instance()->infoList[0]->Lv(), 3);

  // Every card is reachable: the list grows with the ten cards.
  auto* content = At("Win_CEOWindow/Root/BG/CEOBG/CEOS")->GetComponent<eng::RectTransform>();
  EXPECT_GT(content->sizeDelta().y, 10 * 136.f);
}

TEST_F(CEOWindowTest, NoHirePanelOnceEveryCEOIsHired) {
  for (int i = 1; i <= 10; ++i) LocalSave::SetInt("CEOLv_" + std::to_string(i), 1);
  StartGame();
  Open("CEOWindow");
  EXPECT_FALSE(Shown("Win_CEOWindow/Root/BG/hire"));
}

}  // namespace

namespace {

TEST_F(CEOWindowTest, ACardActsOnTheCEOsOfTheWorldNowRunning) {
  LocalSave::SetInt("CEOLv_1", 1);
  StartGame();
  Open("CEOWindow");
  // The next world rebuilds the CEO list while the window is up.
  LevelMgr::Instance()->GoToWorld(2);
  StepFrames(1);
  CurrencyMgr::Instance()->SetDiamond(100);
  CEOWindow::Instance()->viewList[0]->OnUpgradeClick();
  EXPECT_EQ(CEOMgr::Instance()->infoList[0]->Lv(), 2);
  EXPECT_EQ(Diamond(), 90);
  EXPECT_EQ(LocalSave::GetInt("CEOLv_1", 0), 2);
}

}  // namespace
