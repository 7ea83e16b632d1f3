// The prize wheel: slots placed round the wheel, a spin after a watched ad, three full turns to
// the winning slot, its payout and coins, and the window busy while it turns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProgressScreensFixture.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "support/TipProbe.h"
#include "engine/ui/Image.h"
#include "engine/text/NumText.h"
#include "engine/ui/Text.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "refdata/RefSpin.h"
#include "ui/screens/SpinWindow.h"

namespace {

const std::string kWheel = "Win_SpinWindow/Root/BG/spinBg";
const std::string kSpin = "Win_SpinWindow/Root/BG/btnHire";
const std::string kClose = "Win_SpinWindow/Root/BG/btnClose";
const std::string kCard = "Win_RewardCardWindow/Root";

class SpinWindowTest : public fgtest::ProgressScreensTest {
 protected:

  // The wheel's turn in [0, 360).
  float WheelAngle() {
    float z = std::fmod(At(kWheel)->localEulerAngles().z, 360.f);
    return z < 0.f ? z + 360.f : z;
  }
  // The slot index the last spin logged.
  int LoggedIndex() {
    int index = -1;
    for (auto& l : log->Lines())
      if (l.text.rfind("Get Spin: ", 0) == 0) index = std::stoi(l.text.substr(10));
    return index;
  }
  static float Wrap(float a) {
    a = std::fmod(a, 360.f);
    return a < 0.f ? a + 360.f : a;
  }
};

TEST_F(SpinWindowTest, SlotsSitRoundTheWheelWithTheirRewards) {
  SetIncome(250);
  StartGame();
  Open("SpinWindow");
  SpinWindow* win = SpinWindow::Instance();
  ASSERT_EQ(win->viewList.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    auto& view = win->viewList[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(view->angle, -45.f * i);
    EXPECT_NEAR(Wrap(view->ItemGO->localEulerAngles().z), Wrap(-45.f * i), 1e-3f) << i;
  }
  // Slot 1: one minute of income; slot 2: 2 diamonds.
  EXPECT_EQ(TextAt(kWheel + "/slot0/Text"), AcNumMgr::ACNum(250.0 * 60, false, 3));
  EXPECT_EQ(TextAt(kWheel + "/slot0/Text"), "15K");
  EXPECT_EQ(At(kWheel + "/slot0/Image")->GetComponent<eng::Image>()->spriteName(), "coin_02");
  EXPECT_EQ(TextAt(kWheel + "/slot1/Text"), "2");
  EXPECT_EQ(At(kWheel + "/slot1/Image")->GetComponent<eng::Image>()->spriteName(), "diamond_11");
}

TEST_F(SpinWindowTest, ASpinTurnsThreeTimesToTheWinnerPaysItAndCanBeRepeated) {
  SetIncome(100);
  StartGame();
  Open("SpinWindow");
  SpinWindow* win = SpinWindow::Instance();

  // No ad ready: the button is greyed; no turn, and the tap is answered.
  AdReady(false);
  StepFrames(1);
  EXPECT_TRUE(Shown(kSpin + "/noAd"));
  Tap(kSpin);
  EXPECT_FALSE(win->IsSpinning());
  EXPECT_EQ(fgtest::TipText(), Lang::Get("ad.notReady"));

  // An ad closed early starts no turn.
  AdReady(true);
  StepFrames(1);
  EXPECT_FALSE(Shown(kSpin + "/noAd"));
  Tap(kSpin);
  FinishAd(false);
  EXPECT_FALSE(win->IsSpinning());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    AdReady(true);
    Tap(kSpin);
    FinishAd(true);
    ASSERT_TRUE(win->IsSpinning());
    const int index = LoggedIndex();
    auto info = SpinMgr::Instance()->GetSpinInfo(index);
    ASSERT_NE(info, nullptr);
    const bool diamond = info->refSpin->RewardType == RewardType::Diamond;
    const double value = info->GetRewardValue();
    const double money = Money(), diamonds = Diamond();

    // While it turns, spin and close are ignored.
    StepSeconds(1.f);
    Tap(kSpin);
    Tap(kClose);
    EXPECT_TRUE(IsOpen("SpinWindow"));
    EXPECT_FALSE(rewarded->visible);
    EXPECT_TRUE(TakeCoins().empty());

    StepSeconds(2.2f);
    EXPECT_FALSE(win->IsSpinning());
    // The winning slot (index i + 1 sits at -45 i) stops under the pointer.
    EXPECT_NEAR(WheelAngle(), Wrap(45.f * (index - 1)), 0.01f);
    EXPECT_EQ(Money(), money + (diamond ? 0 : value));
    EXPECT_EQ(Diamond(), diamonds + (diamond ? value : 0));
    // Paid at once; the result card says what was won, over the wheel, until OK.
    const std::string amount = diamond ? eng::ToText(value) : AcNumMgr::ACNum(value, false, 3);
    StepSeconds(0.3f);
    ASSERT_TRUE(IsOpen("RewardCardWindow"));
    EXPECT_EQ(TextAt(kCard + "/title/txtTitle"), Lang::Get("spin.cardTitle"));
    EXPECT_EQ(TextAt(kCard + "/txtHeadline"), amount);
    EXPECT_EQ(TextAt(kCard + "/txtDetail"), Lang::Get(diamond ? "spin.toDiamonds" : "spin.toCash"));
    EXPECT_EQ(At(kCard + "/icon")->GetComponent<eng::Image>()->spriteName(), diamond ? "diamond" : "coin");
    StepSeconds(10.f);
    EXPECT_TRUE(IsOpen("RewardCardWindow"));  // no time limit: the player reads it
    // The prize flies to the money bar as the card goes.
    EXPECT_TRUE(TakeCoins().empty());
    Tap(kCard + "/btnOK");
    EXPECT_FALSE(IsOpen("RewardCardWindow"));
    EXPECT_TRUE(IsOpen("SpinWindow"));
    auto flown = TakeCoins();
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0].type, diamond ? CurrencyType::Diamond : CurrencyType::Money);
    EXPECT_EQ(flown[0].count, diamond ? static_cast<int>(value) : 20);
    EXPECT_EQ(flown[0].from, win->node()->position());
  }

  Tap(kClose);
  EXPECT_FALSE(IsOpen("SpinWindow"));
}

// An ad pays before the player closes it: the wheel waits behind it and turns once it is gone.
TEST_F(SpinWindowTest, TheWheelTurnsOnlyOnceThePaidAdIsClosed) {
  SetIncome(100);
  StartGame();
  Open("SpinWindow");
  SpinWindow* win = SpinWindow::Instance();
  AdReady(true);
  Tap(kSpin);
  ASSERT_TRUE(rewarded->visible);
  rewarded->Open();
  rewarded->EarnReward();
  StepSeconds(2.f);  // the reward is due, the ad still on screen
  EXPECT_FALSE(win->IsSpinning());
  EXPECT_EQ(LoggedIndex(), -1);
  rewarded->Close();
  StepFrames(2);
  EXPECT_TRUE(win->IsSpinning());
  StepSeconds(3.5f);
  EXPECT_FALSE(win->IsSpinning());
  EXPECT_TRUE(IsOpen("RewardCardWindow"));
}

TEST_F(SpinWindowTest, TheTurnEndsWithTheSlotUnderThePointerWhateverTheStart) {
  StartGame();
  Open("SpinWindow");
  SpinWindow* win = SpinWindow::Instance();
  // Spins straight from the reward action, one after another from wherever the last one stopped.
  for (int i = 0; i < 6; ++i) {
    const float start = At(kWheel)->localEulerAngles().z;
    win->StartSpin();
    // The turn, frame by frame, never backwards: from where it stood to the winner plus three
    // full turns.
    float turned = 0.f, last = WheelAngle();
    for (int f = 0; f < 190; ++f) {
      StepFrames(1);
      float now = WheelAngle();
      float step = Wrap(now - last);
      if (step > 300.f) step -= 360.f;  // a tiny step back would show as nearly a full turn
      EXPECT_GE(step, -1e-3f);
      turned += step;
      last = now;
    }
    EXPECT_NEAR(turned, 45.f * (LoggedIndex() - 1) - start + 1080.f, 0.05f) << i;
    EXPECT_GT(turned, 720.f) << i;
    EXPECT_NEAR(WheelAngle(), Wrap(45.f * (LoggedIndex() - 1)), 0.01f) << i;
  }
}


// Wherever the wheel stops, no slot's label reads upside down.
TEST_F(SpinWindowTest, LabelsNeverReadUpsideDown) {
  StartGame();
  Open("SpinWindow");
  SpinWindow* win = SpinWindow::Instance();
  for (int turn = 0; turn < 3; ++turn) {
    StepFrames(1);
    for (auto& view : win->viewList) {
      eng::Node* label = view->txtCount->node();
      const eng::Vec3 up = label->rotation() * eng::Vec3(0.f, 1.f, 0.f);
      EXPECT_GT(up.y, -1e-3f) << "slot at " << view->angle << ", turn " << turn;
    }
    win->StartSpin();
    StepSeconds(3.5f);
  }
}

}  // namespace
