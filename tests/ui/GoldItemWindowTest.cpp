// The gold item window: a chest from a gold item tip, sold for its amount with 10 coins and an
// interstitial once it has closed; the tip goes back to its group.
#include <gtest/gtest.h>

#include "ProgressScreensFixture.h"
#include "base/AcNumMgr.h"
#include "engine/ui/Image.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "ui/screens/GoldItemWindow.h"

namespace {

class GoldItemWindowTest : public fgtest::ProgressScreensTest {};

TEST_F(GoldItemWindowTest, SellingPaysTheShownAmountClosesAndGivesTheTipBack) {
  SetIncome(100);
  StartGame();
  inter->SucceedLoad();
  TipGift& gifts = TipMgr::Instance()->tipGift;
  std::shared_ptr<TipGiftInfo> tip = gifts.GetGiftTip(TipGiftType::GoldProduct);
  ASSERT_NE(tip, nullptr);
  gifts.ChangeShowCount(1);  // on screen, as the tip panel had it
  GoldItemWindow* win = GoldItemWindow::Instance();
  win->OpenWindow(tip, 0);
  StepSeconds(0.3f);
  ASSERT_TRUE(IsOpen("GoldItemWindow"));
  const double reward = win->reward;
  EXPECT_GE(reward, 100 * 10 * 3.0);  // 10 to 29 seconds' worth, tripled
  EXPECT_LE(reward, 100 * 29 * 3.0);
  EXPECT_EQ(TextAt("Win_GoldItemWindow/Root/title/txtTitle"), "宝箱!");
  EXPECT_EQ(TextAt("Win_GoldItemWindow/Root/txtTip"), "太好了，我们有个宝箱。卖了它你可以赚很多钱!");
  EXPECT_EQ(TextAt("Win_GoldItemWindow/Root/txtCount"), AcNumMgr::ACNum(reward, false, 3));
  EXPECT_EQ(At("Win_GoldItemWindow/Root/iconGold")->GetComponent<eng::Image>()->spriteName(),
            "Upgrade_MineralTreasure");

  const double money = Money();
  const int inters = inter->showRequests;
  Tap("Win_GoldItemWindow/Root/btnOK");
  EXPECT_EQ(Money(), money + reward);
  EXPECT_FALSE(IsOpen("GoldItemWindow"));
  EXPECT_EQ(inter->showRequests, inters + 1);
  auto flown = TakeCoins();
  ASSERT_EQ(flown.size(), 1u);
  EXPECT_EQ(flown[0].type, CurrencyType::Money);
  EXPECT_EQ(flown[0].count, 10);
  EXPECT_EQ(gifts.curShowCount, 0);
  EXPECT_EQ(win->tipGiftInfo, nullptr);
}

TEST_F(GoldItemWindowTest, WithoutAGiftTipItStaysShut) {
  ExpectErrors({"tipGiftInfo cant be null"});
  StartGame();
  GoldItemWindow::Instance()->OpenWindow(nullptr, 0);
  EXPECT_FALSE(IsOpen("GoldItemWindow"));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "tipGiftInfo cant be null"));
  // A tip of another kind is no gold item either.
  auto news = TipMgr::Instance()->tipNews.infoList.front();
  GoldItemWindow::Instance()->OpenWindow(news, 0);
  EXPECT_FALSE(IsOpen("GoldItemWindow"));
}

}  // namespace
