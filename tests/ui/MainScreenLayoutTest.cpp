// The main screen at the reference size 540x960 with everything it can show at once: every
// control on screen, big enough to touch, and clear of every other; the tall-screen adapter.
// FG_SHOT_DIR=<folder> also writes a picture of it.
#include "MainScreenFixture.h"
#include "battle/CulMgr.h"
#include "engine/ui/RectTransform.h"
#include "progression/CurrencyMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "support/Shots.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/SafeAdapt.h"

namespace {

using fgtest::MainScreenTest;

using fgtest::SaveShot;

// Puts the screen into its fullest state, lays it out, then compares the on-screen rectangles of
// its controls with the screen edges, with least sizes and with one another. Layout has to run
// after the last change and before measuring, or the rectangles would be out of date. The offer
// window is measured in the same way once per kind, against its own panel. The last two tests
// cover tall screens: first the choice of device from the ratio, then the shift of both top bars.
class MainScreenLayoutTest : public MainScreenTest {
 protected:
  // Everything on: timers, the new-floor offer, a full tip column, the lent close button.
  void ShowEverything() {
    StartGame(3);
    // StartGame(3) opens floors 0 to 3, so floor 4 is the next to buy. Its button shows only when
    // the price is covered, so the money must be set before ChangeNewFloor below.
    CurrencyMgr::Instance()->SetMoney(CulMgr::Instance()->GetRoadUnLockMoney(4));
    Send::SendMsg(SendType::OpenAutoCollect);
    Send::SendMsg(SendType::OpenBoost);
    Send::SendMsg(SendType::OpenDoubleIncome, 1800.0);
    TipMgr* tips = TipMgr::Instance();
    Send::SendMsg(SendType::ShowTip, std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::Cash)));
    Send::SendMsg(SendType::ShowTip, std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::GoldProduct)));
    Send::SendMsg(SendType::ShowTip, tips->tipGuide.infoList.at(0));
    Send::SendMsg(SendType::ShowTip, tips->tipGuide.infoList.at(1));
    Send::SendMsg(SendType::ShowTip, tips->tipNews.infoList.at(0));
    top->SetBtnClose("ShopWindow");
    CurrencyMgr::Instance()->SetTempMoney(98765.0);
    CurrencyMgr::Instance()->SetDiamond(1234.0);
    StepFrames(1);
    // The world opened on its newest floor, where no jump is offered: offer it anyway.
    main->ChangeNewFloor(true);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  }
};

TEST_F(MainScreenLayoutTest, EveryControlIsOnScreenTouchableAndClearOfTheOthers) {
  ShowEverything();
  SaveShot(*scene, "main_everything.png");
  // The previous-world arrow only shows in world 2, where the next one hides: measure both.
  main->node()->Find("Root/Bottom/btnPre")->SetActive(true);

  struct Control {
    std::string name;
    eng::Rect rect;
  };
  std::vector<Control> controls;
  for (BaseWindow* w : {static_cast<BaseWindow*>(main), static_cast<BaseWindow*>(top)}) {
    for (eng::Button* b : w->node()->GetComponentsInChildren<eng::Button>()) {
      eng::Rect r;
      ASSERT_TRUE(eng::UiLayout::ScreenRect(b->node(), r)) << b->node()->Path();
      controls.push_back({b->node()->Path(), r});
    }
  }
  // Guards the checks below: a button missing from the list would otherwise go unmeasured without
  // a failure. Adding or removing a button on either window means updating this number.
  ASSERT_EQ(controls.size(), 22u) << "everything is showing, the statistics, settings and buy-count buttons too";
  // The timer rows share the left column with the buttons.
  for (auto& row : main->node()->Find("Root/Top/LeftPanel/TimeProgress")->children()) {
    eng::Rect r;
    ASSERT_TRUE(row->activeSelf() && eng::UiLayout::ScreenRect(row.get(), r)) << row->name();
    controls.push_back({row->Path(), r});
  }
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(c.rect.x, 0.f);
    EXPECT_LE(c.rect.xMax(), 540.f);
    // Top and bottom keep a margin of 8 px, so 952 is 960 less 8; the sides may touch the edge.
    EXPECT_GE(c.rect.y, 8.f);
    EXPECT_LE(c.rect.yMax(), 952.f);
    float least = c.name.ends_with("btnClose") ? 56.f : 64.f;
    // Skipping here, after the edge checks, still holds the timer rows to the screen and leaves
    // them in the overlap check below.
    if (c.name.find("TimeProgress") != std::string::npos) continue;  // not a touch target
    EXPECT_GE(c.rect.width, least);
    EXPECT_GE(c.rect.height, least);
  }
  // Starting j after i compares each pair once and never a control with itself; the 22 buttons
  // alone give 231 pairs.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(controls[i].rect.Overlaps(controls[j].rect)) << controls[i].name << " and " << controls[j].name;
}

TEST_F(MainScreenLayoutTest, EachOfferFitsItsPanelWithNothingOverlapping) {
  StartGame(3);
  for (FlyRewardType type : {FlyRewardType::Coin, FlyRewardType::AutoCollect, FlyRewardType::Boost}) {
    SCOPED_TRACE(static_cast<int>(type));
    FlyRewardWindow::OpenWindow(type, 123456.0);
    StepSeconds(0.5f);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    SaveShot(*scene, "offer_" + std::string(FlyRewardWindow::PlaceName(type)) + ".png");
    eng::Node* win = FlyRewardWindow::Instance()->node();
    eng::Rect panel;
    ASSERT_TRUE(eng::UiLayout::ScreenRect(win->Find("Root/BG"), panel));
    EXPECT_EQ(panel.width, 480.f);
    EXPECT_TRUE(panel.x >= 0.f && panel.xMax() <= 540.f && panel.y >= 8.f && panel.yMax() <= 952.f);
    std::vector<std::pair<std::string, eng::Rect>> parts;
    for (const char* path : {"Root/BG/btnClose", "Root/BG/BG", "Root/BG/Text (1)", "Root/BG/btnCollect",
                             "Root/BG/btnBoost", "Root/BG/btnAutoCollect"}) {
      eng::Node* n = win->Find(path);
      eng::Rect r;
      // A hidden part is passed over silently, so the count after the loop is what catches a
      // missing one: the coin offer must show three of the six, the others four.
      if (!n->activeInHierarchy() || !eng::UiLayout::ScreenRect(n, r)) continue;
      EXPECT_TRUE(r.x >= panel.x && r.xMax() <= panel.xMax() && r.y >= panel.y && r.yMax() <= panel.yMax()) << path;
      parts.push_back({path, r});
    }
    EXPECT_EQ(parts.size(), type == FlyRewardType::Coin ? 3u : 4u);
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " and " << parts[j].first;
    FlyRewardWindow::CloseThis();
  }
}

TEST(SafeAdaptTest, TallScreensMoveThePanelAndOthersLeaveIt) {
  struct Case {
    float ratio;
    SafeAdapt::Device device;
  };
  // The ratio is width over height: the reference 540x960 gives 0.5625 and counts as a plain
  // phone, while 0.5 is already PhoneX and 0.75 is Ipad.
  for (const Case& c : {Case{0.75f, SafeAdapt::Device::Ipad}, Case{0.7f, SafeAdapt::Device::Phone},
                        Case{0.5625f, SafeAdapt::Device::Phone}, Case{0.5f, SafeAdapt::Device::PhoneX},
                        Case{0.46f, SafeAdapt::Device::PhoneX}})
    EXPECT_EQ(SafeAdapt::DeviceFor(c.ratio), c.device) << c.ratio;
}

TEST_F(MainScreenTest, OnATallScreenTheBarsMoveDownClearOfTheNotch) {
  // Replaces the 540x960 from SetUp before the windows are opened; 540 / 1170 is about 0.46, which
  // falls under PhoneX.
  eng::Screen::SetSize(540, 1170);
  StartGame(0);
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 1170.f));
  EXPECT_FLOAT_EQ(TopNode("Root/up")->GetComponent<eng::RectTransform>()->anchoredPosition().y, -44.f);
  EXPECT_FLOAT_EQ(MainNode("Root/Top")->GetComponent<eng::RectTransform>()->anchoredPosition().y, -44.f);
  EXPECT_EQ(TopNode("Root/up")->GetComponent<SafeAdapt>()->device, SafeAdapt::Device::PhoneX);
}

}  // namespace
