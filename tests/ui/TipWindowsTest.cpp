// The tip windows: the cash gift that comes up 130 s into a world (take it, or ten times as much
// after an ad), the guide hint that leads to the shop, and the news; each gives its tip back when
// it closes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProgressScreensFixture.h"
#include "base/AcNumMgr.h"
#include "engine/ui/Image.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipMgr.h"
#include "progression/TipNewsInfo.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "ui/screens/TipGiftWindow.h"
#include "ui/screens/TipGuideWindow.h"
#include "ui/screens/TipNewsWindow.h"

namespace {

const std::string kGift = "Win_TipGiftWindow/Root/BG/";

class TipWindowsTest : public fgtest::ProgressScreensTest {
 protected:
  void StartAndWatchTips() {
    StartGame();
    Send::RegisterMsg(SendType::ShowTip, BroadcastCallBack(this, &TipWindowsTest::OnShowTip));
  }
  // Gift tips only: guide hints come up on their own clock meanwhile.
  void OnShowTip(const Objs& objs) {
    auto tip = objs[0].As<std::shared_ptr<TipInfo>>();
    if (tip && tip->tipType == TipType::Gift) shown.push_back(tip);
  }
  std::shared_ptr<TipGuideInfo> Guide(TipGuideType type) {
    for (auto& t : TipMgr::Instance()->tipGuide.infoList) {
      auto g = std::dynamic_pointer_cast<TipGuideInfo>(t);
      if (g && g->refTipGuide->TipGuideType == type) return g;
    }
    return nullptr;
  }
  std::vector<std::shared_ptr<TipInfo>> shown;
};

TEST_F(TipWindowsTest, TheFirstCashGiftAt130SecondsPaysOnceOrTenfoldAfterAnAd) {
  SetIncome(100);
  StartAndWatchTips();
  TipGift& gifts = TipMgr::Instance()->tipGift;
  StepSeconds(129.f, 0.1f);
  EXPECT_TRUE(shown.empty());
  StepSeconds(1.1f, 0.1f);
  ASSERT_EQ(shown.size(), 1u);
  auto gift = std::dynamic_pointer_cast<TipGiftInfo>(shown[0]);
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->refTipGift->TipGiftType, TipGiftType::Cash);
  EXPECT_EQ(gifts.curShowCount, 1);

  struct Case {
    bool viaAd;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.viaAd ? "ad" : "take");
    TipGiftWindow* win = TipGiftWindow::Instance();
    if (c.viaAd) gifts.ChangeShowCount(1);  // the same gift shown again
    win->OpenWindow(gift);
    StepSeconds(0.3f);
    ASSERT_TRUE(IsOpen("TipGiftWindow"));
    const double reward = win->reward;
    EXPECT_GE(reward, 100 * 10 * 0.3);
    EXPECT_LE(reward, 100 * 29 * 0.3);
    EXPECT_EQ(TextAt(kGift + "title"), "随机的礼物");
    EXPECT_EQ(TextAt(kGift + "txtDesc"), gift->refTipGift->DescZh);  // the Chinese screen
    StepSeconds(0.6f);  // the amount counts up as the offer opens
    EXPECT_EQ(TextAt(kGift + "txtCount"), AcNumMgr::ACNum(reward, false, 3));
    EXPECT_EQ(TextAt(kGift + "btnAD/txtCount"), AcNumMgr::ACNum(reward * 10, false, 3));
    EXPECT_EQ(TextAt(kGift + "btnAD/layout/txtMul"), "x10");
    EXPECT_EQ(At(kGift + "icon")->GetComponent<eng::Image>()->spriteName(), "chest_16");

    // The plain take shows two seconds after the window opens.
    EXPECT_FALSE(Shown(kGift + "btnOK"));
    StepSeconds(0.9f);  // 1.8 s since it opened
    EXPECT_FALSE(Shown(kGift + "btnOK"));
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(kGift + "btnOK"));

    const double money = Money();
    const eng::Vec3 adButton = At(kGift + "btnAD")->position();
    if (c.viaAd) {
      AdReady(true);
      Tap(kGift + "btnAD");
      FinishAd(true);
    } else {
      Tap(kGift + "btnOK");
    }
    EXPECT_NEAR(Money(), money + reward * (c.viaAd ? 10 : 1), 1e-6);
    EXPECT_FALSE(IsOpen("TipGiftWindow"));
    auto flown = TakeCoins();
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0].type, CurrencyType::Money);
    EXPECT_EQ(flown[0].count, 10);
    EXPECT_EQ(flown[0].from, adButton);  // from the ad button either way
    EXPECT_EQ(gifts.curShowCount, 0);    // the tip went back to its group
    EXPECT_EQ(win->tipGiftInfo, nullptr);
  }
}

TEST_F(TipWindowsTest, ClosingAGiftPaysNothingAndAWrongTipOpensNothing) {
  ExpectErrors({"tipGiftInfo cant be null", "tipGuideInfo cant be null", "tipNewsInfo cant be null"});
  SetIncome(100);
  StartAndWatchTips();
  TipGift& gifts = TipMgr::Instance()->tipGift;
  auto gift = gifts.GetGiftTip(TipGiftType::Cash);
  gifts.ChangeShowCount(1);
  TipGiftWindow::Instance()->OpenWindow(gift);
  StepSeconds(0.3f);
  const double money = Money();
  Tap(kGift + "btnClose");
  EXPECT_FALSE(IsOpen("TipGiftWindow"));
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(gifts.curShowCount, 0);

  TipGiftWindow::Instance()->OpenWindow(Guide(TipGuideType::Shop));
  EXPECT_FALSE(IsOpen("TipGiftWindow"));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "tipGiftInfo cant be null"));
  TipGuideWindow::Instance()->OpenWindow(gift);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "tipGuideInfo cant be null"));
  TipNewsWindow::Instance()->OpenWindow(nullptr);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "tipNewsInfo cant be null"));
  EXPECT_FALSE(IsOpen("TipGuideWindow"));
  EXPECT_FALSE(IsOpen("TipNewsWindow"));
}

TEST_F(TipWindowsTest, AShopHintLeadsToTheShopAndOtherHintsOnlyClose) {
  StartAndWatchTips();
  TipGuide& guides = TipMgr::Instance()->tipGuide;
  const struct {
    TipGuideType type;
    const char* button;
    const char* opens;  // the window the hint's button leads to, or nullptr
  } cases[] = {
      {TipGuideType::Shop, "GO", "ShopWindow"},
      {TipGuideType::Spin, "GO", "SpinWindow"},
      {TipGuideType::Upgrade, "OK", nullptr},
      {TipGuideType::Mission, "OK", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button + std::string(" ") + std::to_string(static_cast<int>(c.type)));
    auto hint = Guide(c.type);
    ASSERT_NE(hint, nullptr);
    hint->Use();  // on screen, as the guide group offers it
    ASSERT_EQ(guides.curShowCount, 1);
    TipGuideWindow::Instance()->OpenWindow(hint);
    StepSeconds(0.3f);
    ASSERT_TRUE(IsOpen("TipGuideWindow"));
    EXPECT_EQ(TextAt("Win_TipGuideWindow/Root/BG/btnOK/Text"), c.button);
    EXPECT_EQ(TextAt("Win_TipGuideWindow/Root/BG/txtDesc"), hint->refTipGuide->DescZh);
    EXPECT_EQ(At("Win_TipGuideWindow/Root/BG/icon")->GetComponent<eng::Image>()->spriteName(),
              hint->refTipGuide->IconStr);

    Tap("Win_TipGuideWindow/Root/BG/btnOK");
    EXPECT_FALSE(IsOpen("TipGuideWindow"));
    if (c.opens) {
      EXPECT_TRUE(IsOpen(c.opens));
      WindowMgr::Instance()->CloseWindow(c.opens);
    }
    // Given back: off screen, its cool-down started again.
    EXPECT_EQ(guides.curShowCount, 0);
    EXPECT_FLOAT_EQ(hint->curTime, hint->refTipGuide->Time);
    EXPECT_FALSE(IsOpen("ShopWindow"));
  }
}

TEST_F(TipWindowsTest, AResearchHintWouldLeadToTheUpgradeWindow) {
  // Never offered by the guide group, but a hint of the kind still knows where it leads.
  StartAndWatchTips();
  RefTipGuide row;
  row.TipGuideType = TipGuideType::Research;
  row.IconStr = "guide_Research";
  row.Desc = "Research makes every turret stronger.";
  row.Time = 30;
  auto hint = std::make_shared<TipGuideInfo>();
  hint->Init(&TipMgr::Instance()->tipGuide, TipType::Guide, &row);
  TipGuideWindow::Instance()->OpenWindow(hint);
  StepSeconds(0.3f);
  EXPECT_EQ(TextAt("Win_TipGuideWindow/Root/BG/btnOK/Text"), "GO");
  Tap("Win_TipGuideWindow/Root/BG/btnOK");
  EXPECT_FALSE(IsOpen("TipGuideWindow"));
  EXPECT_TRUE(IsOpen("UpgradeWindow"));
}

TEST_F(TipWindowsTest, NewsShowsItsHeadlineAndStoryAndEitherButtonCloses) {
  StartAndWatchTips();
  TipNews& news = TipMgr::Instance()->tipNews;
  for (const char* button : {"btnOK", "btnClose"}) {
    SCOPED_TRACE(button);
    auto item = std::dynamic_pointer_cast<TipNewsInfo>(news.infoList.front());
    ASSERT_NE(item, nullptr);
    news.ChangeShowCount(1);
    TipNewsWindow::Instance()->OpenWindow(item);
    StepSeconds(0.3f);
    EXPECT_EQ(TextAt("Win_TipNewsWindow/Root/BG/txtTitle"), item->refTipNews->TitleZh);
    EXPECT_EQ(TextAt("Win_TipNewsWindow/Root/BG/txtDesc"), item->refTipNews->DescZh);
    EXPECT_EQ(TextAt("Win_TipNewsWindow/Root/BG/title"), "新闻");  // the template's own, from the string table
    Tap(std::string("Win_TipNewsWindow/Root/BG/") + button);
    EXPECT_FALSE(IsOpen("TipNewsWindow"));
    EXPECT_EQ(news.curShowCount, 0);
  }
}

}  // namespace
