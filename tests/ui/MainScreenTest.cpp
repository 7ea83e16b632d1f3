// The main screen over a running game: which buttons show when, the world arrows, collecting,
// the badges, the new-floor offer, and how taps and drags on the control surface travel.
#include "MainScreenFixture.h"
#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "battle/BackGroundMgr.h"
#include "battle/CameraMgr.h"
#include "battle/CulMgr.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/AchievementData.h"
#include "progression/AchievementInfo.h"
#include "progression/AchievementMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionMgr.h"

namespace {

using fgtest::BusLog;
using fgtest::MainScreenTest;

// Runs the whole game, taps its main screen and checks what shows, what the texts read and which
// messages go out. The paths listed here appear together once a world has a floor, so the start-up
// tests check them as one group. Tests that record messages attach a BusLog after their set-up, so
// that only the action under test is logged. The world and collect tests stop game time and
// restore it at their end. The input tests put a button in the world to see what passes through
// the screen.
const char* const kFunctionButtons[] = {
    "Root/Bottom/btnShop",    "Root/Bottom/btnUpgrade", "Root/Bottom/btnAchievement", "Root/Bottom/btnMisson",
    "Root/Bottom/btnCollect", "Root/Top/btnSpin",       "Root/Top/btnMultiple",       "Root/Top/LeftPanel/TimeProgress",
    "Root/Top/LeftPanel/CEO", "Root/Top/LeftPanel/Tip"};

TEST_F(MainScreenTest, AFreshSaveShowsNoFunctionButtonsAndTheFirstFloorShowsThemAll) {
  StartGame(-1);
  for (const char* path : kFunctionButtons) EXPECT_FALSE(MainShown(path)) << path;
  EXPECT_FALSE(MainShown("Root/Bottom/btnPre"));
  EXPECT_FALSE(MainShown("Root/Bottom/btnNext"));

  // LevelUp alone has to bring the buttons up: no frame is stepped between it and the checks.
  RoadMgr::Instance()->LevelUp();  // the first floor is bought
  for (const char* path : kFunctionButtons) EXPECT_TRUE(MainShown(path)) << path;
  EXPECT_FALSE(MainShown("Root/Bottom/btnPre"));
  EXPECT_TRUE(MainShown("Root/Bottom/btnNext"));

  Send::SendMsg(SendType::ShowButton, false);
  for (const char* path : kFunctionButtons) EXPECT_FALSE(MainShown(path)) << path;
}

TEST_F(MainScreenTest, ARestartedWorldWithFloorsShowsEverythingAndItsTimers) {
  StartGame(2);
  for (const char* path : kFunctionButtons) EXPECT_TRUE(MainShown(path)) << path;
  Send::SendMsg(SendType::OpenBoost);
  EXPECT_TRUE(MainShown("Root/Top/LeftPanel/TimeProgress/Boost"));
}

TEST_F(MainScreenTest, WorldArrowsSwitchWorldsAndEachWorldKeepsItsOwnState) {
  StartGame(2);
  eng::Time::SetTimeScale(0.f);  // no payouts while the worlds change hands
  EXPECT_FALSE(MainShown("Root/Bottom/btnPre"));
  ASSERT_TRUE(MainShown("Root/Bottom/btnNext"));
  // Distinct amounts tell kept money from reset money on the way back: the temporary 1500 belongs
  // to world 1 and reads "1.5K" on its collect button, while the 40 must show in world 2 as well.
  CurrencyMgr::Instance()->SetTempMoney(1500.0);
  CurrencyMgr::Instance()->SetMoney(40.0);
  EXPECT_EQ(MainText("Root/Bottom/btnCollect/txtGold"), "1.5K");

  TapMain("Root/Bottom/btnNext");
  EXPECT_EQ(CurrentWorld::GameLv(), 2);
  EXPECT_EQ(LocalSave::GetInt("GAMELV", 0), 2);
  EXPECT_TRUE(MainShown("Root/Bottom/btnPre"));
  EXPECT_FALSE(MainShown("Root/Bottom/btnNext"));
  EXPECT_EQ(MainText("Root/Bottom/btnCollect/txtGold"), "0");  // world 2 never earned
  EXPECT_FALSE(MainShown("Root/Bottom/btnShop"));              // and has no floor yet
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "40");            // money is shared

  TapMain("Root/Bottom/btnPre");
  EXPECT_EQ(CurrentWorld::GameLv(), 1);
  // Floor 2 is what StartGame saved for world 1, so the switch back has to bring it up again after
  // world 2 had none.
  EXPECT_EQ(RoadMgr::Instance()->RoadFLV(), 2);
  EXPECT_EQ(MainText("Root/Bottom/btnCollect/txtGold"), "1.5K");
  EXPECT_TRUE(MainShown("Root/Bottom/btnShop"));
  EXPECT_TRUE(MainShown("Root/Bottom/btnNext"));
  EXPECT_FALSE(MainShown("Root/Bottom/btnPre"));
  eng::Time::SetTimeScale(1.f);
}

TEST_F(MainScreenTest, CollectMovesTheTemporaryMoneyIntoMoneyAndDoesNothingWithout) {
  StartGame(0);
  eng::Time::SetTimeScale(0.f);
  CurrencyMgr* currency = CurrencyMgr::Instance();
  currency->SetMoney(10.0);
  currency->SetTempMoney(250.0);
  // Watching starts after the two setters above, and the log unregisters itself when it leaves
  // scope at the end of the test.
  BusLog bus;
  bus.Watch({SendType::MoneyChange, SendType::TempMoneyChange});

  TapMain("Root/Bottom/btnCollect");
  EXPECT_DOUBLE_EQ(currency->Money(), 260.0);
  EXPECT_DOUBLE_EQ(currency->TempMoney(), 0.0);
  EXPECT_EQ(MainText("Root/Bottom/btnCollect/txtGold"), "0");
  // A collect that more than doubles the money counts the bar up (in real time, paused or not).
  const std::string early = TopText("Root/up/BG/Coin/Text");
  // The step from 10 to 260 is more than double, so the bar is still counting one frame after the
  // tap and a quarter second later, and stands at 260 after about 0.55 s.
  EXPECT_NE(early, "260");
  StepSeconds(0.25f);
  EXPECT_NE(TopText("Root/up/BG/Coin/Text"), early);
  EXPECT_NE(TopText("Root/up/BG/Coin/Text"), "260");
  StepSeconds(0.3f);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "260");
  EXPECT_TRUE(MainNode("Root/Bottom/btnCollect/FX_box_ui")->GetComponent<eng::ParticleFx>()->IsPlaying());

  bus.entries.clear();
  TapMain("Root/Bottom/btnCollect");
  EXPECT_TRUE(bus.entries.empty()) << "a collect of nothing announces nothing";
  eng::Time::SetTimeScale(1.f);
}

TEST_F(MainScreenTest, BadgesFollowTheCompletableMissionsAndAchievements) {
  StartGame(0);
  eng::Node* badge = MainNode("Root/Bottom/btnMisson/tip");
  EXPECT_FALSE(Shown(badge));

  // Earning and spending a fortune completes every earn and spend mission on offer.
  CurrencyMgr::Instance()->AddMoney(1e15);
  CurrencyMgr::Instance()->DecreaseMoney(1e15);
  int ready = MissionMgr::Instance()->CompleteCount();
  ASSERT_GT(ready, 0) << "the seeded missions include an earn or spend one";
  EXPECT_TRUE(Shown(badge));
  EXPECT_EQ(MainText("Root/Bottom/btnMisson/tip/Text"), std::to_string(ready));

  MissionMgr::Instance()->SetCompleteCount(0);
  Send::SendMsg(SendType::MissionTip);
  EXPECT_FALSE(Shown(badge));
  EXPECT_EQ(MainText("Root/Bottom/btnMisson/tip/Text"), "0");

  // The Trophies badge counts the achievements ready to claim, and hides at none.
  EXPECT_FALSE(MainShown("Root/Bottom/btnAchievement/tip"));
  // A hundred messages of 1 add up to a claimable achievement, as the single message of 500 does
  // below; the badge grows by one per achievement, not per message.
  for (int i = 0; i < 100; ++i) Send::SendMsg(SendType::AddAchievement, AchievementType::Kill_1, 1);
  EXPECT_TRUE(MainShown("Root/Bottom/btnAchievement/tip"));
  EXPECT_EQ(MainText("Root/Bottom/btnAchievement/tip/Text"), "1");
  Send::SendMsg(SendType::AddAchievement, AchievementType::Kill_2, 500);
  EXPECT_EQ(MainText("Root/Bottom/btnAchievement/tip/Text"), "2");
  for (AchievementType kind : {AchievementType::Kill_1, AchievementType::Kill_2}) {
    // Completing an entry must lower the badge at once, from 2 to 1 and then to 0, with no frame
    // stepped in between.
    AchievementMgr::Instance()->GetInfo(kind)->dataList.front()->Complete();
    EXPECT_EQ(MainText("Root/Bottom/btnAchievement/tip/Text"), kind == AchievementType::Kill_1 ? "1" : "0");
  }
  EXPECT_FALSE(MainShown("Root/Bottom/btnAchievement/tip"));
}

TEST_F(MainScreenTest, TheNewFloorButtonShowsWhenOfferedAndAffordableAndJumpsToTheFloor) {
  StartGame(3);
  eng::Node* button = MainNode("Root/Top/btnNewFloor");
  double price = CulMgr::Instance()->GetRoadUnLockMoney(4);
  ASSERT_GT(price, 0.0);
  struct Case {
    double money;
    bool offered;
    bool shown;
  };
  // The button needs both the offer and the money: being 1 short hides it, and so does ten times
  // the price without the offer. The first case leaves it showing, so the second proves that it is
  // taken down again.
  for (const Case& c : {Case{price, true, true}, Case{price - 1.0, true, false}, Case{price * 10, false, false}}) {
    CurrencyMgr::Instance()->SetMoney(c.money);
    main->ChangeNewFloor(c.offered);
    EXPECT_EQ(Shown(button), c.shown) << "money " << c.money << " offered " << c.offered;
  }

  CurrencyMgr::Instance()->SetMoney(price);
  main->ChangeNewFloor(true);
  BusLog bus;
  bus.Watch({SendType::CameraToLastLockFloor});
  Tap(button);
  EXPECT_EQ(bus.Count(SendType::CameraToLastLockFloor), 1);
  EXPECT_FALSE(Shown(button));
}

TEST_F(MainScreenTest, WithEveryFloorUnlockedTheNewFloorButtonIsLeftAlone) {
  StartGame(9);
  eng::Node* button = MainNode("Root/Top/btnNewFloor");
  CurrencyMgr::Instance()->SetMoney(1e300);
  bool before = Shown(button);
  // Asking for the opposite of the present state makes any reaction visible; with 1e300 in hand, a
  // lack of money cannot be the reason for none.
  main->ChangeNewFloor(!before);
  EXPECT_EQ(Shown(button), before);
}

// Adds a world-space button that counts its clicks, so a test can tell whether a tap went through
// the main screen to something behind it. The helper needs the game's camera, so StartGame has to
// run first.
class MainScreenInputTest : public MainScreenTest {
 protected:
  // A floor panel stand-in: a world-space canvas in front of the game's camera with one button
  // straight under the middle of the screen.
  eng::Button* PanelButtonAtScreenCentre() {
    eng::Node* cam = CameraMgr::Instance()->CameraTrans;
    // EXPECT with a null return stands in for ASSERT, which cannot be used in a function that
    // returns a value; the caller asserts on the button instead.
    EXPECT_NE(cam, nullptr);
    if (!cam) return nullptr;
    eng::Node* canvas = scene->CreateNode("FloorPanel");
    canvas->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(2.f, 2.f));
    canvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::RenderMode::WorldSpace);
    // Placed 5 units along the camera's view and turned like it, the 2 by 2 canvas is centred on
    // the view axis, so the middle of the screen hits it.
    canvas->SetPosition(cam->position() + cam->forward() * 5.f);
    canvas->SetRotation(cam->rotation());
    eng::Node* b = canvas->CreateChild("btnUnlock");
    b->AddComponent<eng::RectTransform>()->Stretch();
    b->AddComponent<eng::Image>();
    auto* button = b->AddComponent<eng::Button>();
    // The listener holds this fixture; TearDown clears the scene, and the button with it, while
    // the fixture still exists.
    button->onClick.AddListener([this] { ++panelClicks; });
    return button;
  }
  int panelClicks = 0;
};

TEST_F(MainScreenInputTest, ATapOnTheControlSurfaceReachesTheFloorPanelBeneathAndStartsADrag) {
  StartGame(3);
  ASSERT_NE(PanelButtonAtScreenCentre(), nullptr);
  BusLog bus;
  bus.Watch({SendType::CtrlDown, SendType::CtrlUp, SendType::CtrlDrag});

  input->InjectTap(eng::Vec2(270.f, 480.f));
  StepFrames(1);
  EXPECT_EQ(panelClicks, 1);
  ASSERT_EQ(bus.Count(SendType::CtrlDown), 1);
  EXPECT_EQ(bus.Count(SendType::CtrlUp), 1);
  const auto* down = bus.Last(SendType::CtrlDown)->objs[0].Ptr<eng::PointerEventData>();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->position, eng::Vec2(270.f, 480.f));

  // A tap on a button of the screen itself stays there.
  bus.entries.clear();
  TapMain("Root/Bottom/btnUpgrade");
  EXPECT_TRUE(bus.entries.empty());
  EXPECT_EQ(panelClicks, 1);
}

TEST_F(MainScreenInputTest, ADragOverTheBuildingTurnsTheView) {
  StartGame(3);
  BusLog bus;
  bus.Watch({SendType::CtrlDrag});
  float before = BackGroundMgr::Instance()->DragNow;
  // A pull of 200 px to the right has to raise DragNow; the message count alone would not show
  // that the view followed.
  input->InjectDrag(eng::Vec2(150.f, 500.f), eng::Vec2(350.f, 500.f), 10);
  StepFrames(14);
  EXPECT_GT(bus.Count(SendType::CtrlDrag), 0);
  EXPECT_GT(BackGroundMgr::Instance()->DragNow, before);
}

}  // namespace
