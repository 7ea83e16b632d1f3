// The offline window: offered on return with the building's income over the capped absence;
// closing pays nothing, the ad pays twice, 50 diamonds pay three times, each with 20 coins.
#include <gtest/gtest.h>

#include "ProgressScreensFixture.h"
#include "battle/AutoTipGBMgr.h"
#include "ui/screens/OfflineWindow.h"

namespace {

const std::string kBG = "Win_OfflineWindow/Root/BG/";

class OfflineWindowTest : public fgtest::ProgressScreensTest {
 protected:
  void Away(double seconds) {
    scene->SendApplicationFocus(false);
    clock->AdvanceSeconds(seconds);
    scene->SendApplicationFocus(true);
  }
};

TEST_F(OfflineWindowTest, TenMinutesAwayOffersTheCappedAmountAndEachChoicePaysItsMultiple) {
  SetIncome(10);
  const struct {
    const char* choice;
    double diamonds;
    double paid;
    double spent;  // diamonds
    bool stays;    // the window is still open afterwards
  } cases[] = {
      {"close", 0, 0, 0, false},
      {"ad", 0, 6000, 0, false},
      {"diamonds", 50, 9000, 50, false},
      {"diamonds", 49, 0, 0, true},
  };
  StartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " " + std::to_string(c.diamonds));
    StepSeconds(1.1f);  // any tip from the case before has gone
    CurrencyMgr::Instance()->SetDiamond(c.diamonds);
    Away(600);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    StepSeconds(0.3f);
    EXPECT_EQ(OfflineWindow::Instance()->reward, 3000);  // 300 s (the cap) x 10 a second
    // The amount counts up from nothing over half a second.
    EXPECT_EQ(TextAt(kBG + "missionsBg/txtCount"), "1.8K");
    StepSeconds(0.3f);
    EXPECT_EQ(TextAt(kBG + "missionsBg/txtCount"), "3K");
    EXPECT_EQ(TextAt(kBG + "btnDiamond/txtCount"), "50");
    TakeCoins();
    const double offered = Money();

    if (std::string(c.choice) == "close") {
      Tap(kBG + "btnClose");
    } else if (std::string(c.choice) == "ad") {
      AdReady(true);
      Tap(kBG + "btnAD");
      EXPECT_EQ(Money(), offered);  // paid only once the ad pays out
      FinishAd(true);
    } else {
      Tap(kBG + "btnDiamond");
    }
    EXPECT_EQ(Money(), offered + c.paid);
    EXPECT_EQ(Diamond(), c.diamonds - c.spent);
    EXPECT_EQ(IsOpen("OfflineWindow"), c.stays);
    auto flown = TakeCoins();
    if (c.paid > 0) {
      ASSERT_EQ(flown.size(), 1u);
      EXPECT_EQ(flown[0].type, CurrencyType::Money);
      EXPECT_EQ(flown[0].count, 20);
    } else {
      EXPECT_TRUE(flown.empty());
    }
    if (c.stays) {
      EXPECT_EQ(AutoTipGBMgr::tip()[0]->Find("Text")->GetComponent<eng::Text>()->text(), "没有钻石");
      OfflineWindow::CloseThis();
    }
  }
}

TEST_F(OfflineWindowTest, NoAdOrASkippedAdPaysNothingAndKeepsTheOffer) {
  SetIncome(10);
  StartGame();
  Away(300);
  ASSERT_TRUE(IsOpen("OfflineWindow"));
  const double offered = Money();
  AdReady(false);
  Tap(kBG + "btnAD");
  EXPECT_FALSE(rewarded->visible);
  AdReady(true);
  Tap(kBG + "btnAD");
  FinishAd(false);
  EXPECT_EQ(Money(), offered);
  EXPECT_TRUE(IsOpen("OfflineWindow"));
}

TEST_F(OfflineWindowTest, NoIncomeOrAShortAbsenceOffersNothing) {
  SetIncome(0);
  StartGame();
  Away(3600);
  EXPECT_FALSE(IsOpen("OfflineWindow"));
  SetIncome(10);
  Away(59);
  EXPECT_FALSE(IsOpen("OfflineWindow"));
  Away(60);
  EXPECT_TRUE(IsOpen("OfflineWindow"));
  EXPECT_EQ(OfflineWindow::Instance()->reward, 600);
}

TEST_F(OfflineWindowTest, ARestartAfterHoursAwayOffersTheCapOnceTheGameHasStarted) {
  SetIncome(10);
  StartGame();
  scene->SendApplicationQuit();
  clock->AdvanceSeconds(2 * 3600);
  Restart();
  // The offer made during the world start survives the switch to the main screen that follows.
  EXPECT_TRUE(IsOpen("OfflineWindow"));
  EXPECT_TRUE(IsOpen("MainWindow"));
  EXPECT_EQ(OfflineWindow::Instance()->reward, 3000);
}

}  // namespace
