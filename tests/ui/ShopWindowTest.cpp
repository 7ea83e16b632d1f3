// The shop: time warps paid at once for diamonds, double-income periods for diamonds and a watched
// ad, labels from the income at each opening.
#include <gtest/gtest.h>

#include "ProgressScreensFixture.h"
#include "support/TipProbe.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "battle/AutoTipGBMgr.h"
#include "progression/AutoRewardMgr.h"
#include "ui/screens/ShopWindow.h"

namespace {

const std::string kItem = "Win_ShopWindow/Root/Scroll/groups/";

class ShopWindowTest : public fgtest::ProgressScreensTest {
 protected:
  std::string Item(const char* kind, int i, const char* part) {
    return kItem + kind + "/plane/item" + std::to_string(i) + "/BG/" + part;
  }
  bool TipShowing() { return AutoTipGBMgr::tip()[0] != nullptr; }
};

TEST_F(ShopWindowTest, LabelsShowTheCatalogueAndFollowTheIncomeAtEachOpening) {
  SetIncome(10);
  StartGame();
  Open("ShopWindow");
  const char* warpLabels[] = {"1h", "6h", "24h"};
  const char* warpPrices[] = {"55", "100", "350"};
  const double warpSeconds[] = {3600, 21600, 86400};
  const char* boostLabels[] = {"30m", "12h", "7d"};
  const char* boostPrices[] = {"35", "180", "450"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextAt(Item("TimeWarp", i, "txtCount")), AcNumMgr::ACNum(10 * warpSeconds[i], false, 3));
    EXPECT_EQ(TextAt(Item("TimeWarp", i, "bg/txtMul")), warpLabels[i]);
    EXPECT_EQ(TextAt(Item("TimeWarp", i, "btnBuy/txtCount")), warpPrices[i]);
    EXPECT_EQ(TextAt(Item("Boost", i, "txtCount")), boostLabels[i]);
    EXPECT_EQ(TextAt(Item("Boost", i, "bg/txtMul")), "x2");
    EXPECT_EQ(TextAt(Item("Boost", i, "btnBuy/txtCount")), boostPrices[i]);
  }
  EXPECT_EQ(TextAt(Item("TimeWarp", 0, "txtCount")), "36K");

  // The income grew while the shop was shut: the next opening shows it.
  ShopWindow::CloseThis();
  SetIncome(250);
  Open("ShopWindow");
  EXPECT_EQ(TextAt(Item("TimeWarp", 0, "txtCount")), AcNumMgr::ACNum(250.0 * 3600, false, 3));
  EXPECT_EQ(TextAt(Item("TimeWarp", 0, "txtCount")), "900K");
}

TEST_F(ShopWindowTest, ATimeWarpNeedsItsPriceAndPaysItsHoursOfIncome) {
  SetIncome(10);
  StartGame();
  Open("ShopWindow");
  auto* cur = CurrencyMgr::Instance();
  cur->SetDiamond(54);
  const double money = Money();
  // Short of the price the button is greyed (the dearer ones too), and still answers a tap.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(Item("TimeWarp", i, "btnBuy/unactive"))) << i;
  Tap(Item("TimeWarp", 0, "btnBuy"));
  ASSERT_TRUE(TipShowing());
  EXPECT_EQ(AutoTipGBMgr::tip()[0]->Find("Text")->GetComponent<eng::Text>()->text(), "没有钻石");  // the tip's own
  EXPECT_EQ(Diamond(), 54);
  EXPECT_EQ(Money(), money);

  StepSeconds(1.1f);  // the tip has gone
  ASSERT_FALSE(TipShowing());
  cur->SetDiamond(55);
  EXPECT_FALSE(Shown(Item("TimeWarp", 0, "btnBuy/unactive")));
  EXPECT_TRUE(Shown(Item("TimeWarp", 1, "btnBuy/unactive")));
  Tap(Item("TimeWarp", 0, "btnBuy"));
  EXPECT_FALSE(TipShowing());
  EXPECT_EQ(Diamond(), 0);
  EXPECT_TRUE(Shown(Item("TimeWarp", 0, "btnBuy/unactive")));  // spent: greyed again
  EXPECT_EQ(Money(), money + 36000);

  // The income is read again at the moment of purchase.
  cur->SetDiamond(100);
  SetIncome(20);
  Tap(Item("TimeWarp", 1, "btnBuy"));
  EXPECT_EQ(Diamond(), 0);
  EXPECT_EQ(Money(), money + 36000 + 20.0 * 21600);
}

TEST_F(ShopWindowTest, ABoostCostsItsDiamondsOnlyWhenItsAdPaysOut) {
  StartGame();
  auto* cur = CurrencyMgr::Instance();
  auto* boost = AutoRewardMgr::Instance();
  Send::SendMsg(SendType::OpenDoubleIncome, 100.0);
  ASSERT_EQ(boost->GetDoubleTime(), 100);
  Open("ShopWindow");
  cur->SetDiamond(500);

  // No ad to show: nothing is taken, nothing granted, and the tap says why.
  AdReady(false);
  Tap(Item("Boost", 1, "btnBuy"));
  EXPECT_EQ(Diamond(), 500);
  EXPECT_FALSE(rewarded->visible);
  EXPECT_EQ(fgtest::TipText(), Lang::Get("ad.notReady"));

  // An ad closed before its end grants nothing and costs nothing.
  AdReady(true);
  Tap(Item("Boost", 1, "btnBuy"));
  FinishAd(false);
  EXPECT_EQ(Diamond(), 500);
  EXPECT_NEAR(boost->shopTime, 100, 1.0);  // only the frames' own countdown

  // Watched: 180 diamonds for 12 hours on top of what remains (the ad's own quarter second of
  // countdown aside).
  boost->shopTime = 100;
  AdReady(true);
  Tap(Item("Boost", 1, "btnBuy"));
  EXPECT_EQ(Diamond(), 500);  // taken when the ad pays out
  FinishAd(true);
  EXPECT_EQ(Diamond(), 320);
  EXPECT_NEAR(boost->shopTime, 43300, 0.3);
  EXPECT_TRUE(boost->DoubleIncome());

  // Too few diamonds for the boost: the tip, and no ad is offered.
  StepSeconds(1.1f);
  cur->SetDiamond(34);
  AdReady(true);
  Tap(Item("Boost", 0, "btnBuy"));
  EXPECT_TRUE(TipShowing());
  EXPECT_FALSE(rewarded->visible);
  EXPECT_EQ(Diamond(), 34);
}

TEST_F(ShopWindowTest, TheMoneyBarsCloseButtonClosesTheShopAndDetachesEveryItem) {
  SetIncome(10);
  StartGame();
  const std::string barClose = "Win_TopDataWindow/Root/up/btnClose";
  EXPECT_FALSE(Shown(barClose));
  Open("ShopWindow");
  EXPECT_TRUE(Shown(barClose));  // lent to the shop while it is open
  ShopWindow* shop = ShopWindow::Instance();
  ASSERT_EQ(shop->TimeWarp.size(), 3u);
  ASSERT_EQ(shop->Boost.size(), 3u);
  auto listeners = [&] {
    size_t n = 0;
    for (auto* list : {&shop->TimeWarp, &shop->Boost})
      for (auto& item : *list) n += item->btnClick->onClick.ListenerCount();
    return n;
  };
  EXPECT_EQ(listeners(), 6u);

  Tap(barClose);
  EXPECT_FALSE(IsOpen("ShopWindow"));
  EXPECT_FALSE(Shown(barClose));
  EXPECT_EQ(listeners(), 0u);
  CurrencyMgr::Instance()->SetDiamond(1000);
  const double money = Money();
  shop->TimeWarp[0]->btnClick->onClick.Invoke();  // a stray press on the closed shop
  EXPECT_EQ(Diamond(), 1000);
  EXPECT_EQ(Money(), money);

  // Reopened (twice), every item answers once again.
  Open("ShopWindow");
  Open("ShopWindow");
  EXPECT_EQ(listeners(), 6u);
  EXPECT_TRUE(Shown(barClose));
}

}  // namespace
