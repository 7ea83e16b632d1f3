// The flying reward: when the pick-up comes and goes, how it moves, what it offers, and the
// offer window paying its reward for a watched rewarded ad.
#include <algorithm>
#include <cmath>

#include "MainScreenFixture.h"
#include "base/AcNumMgr.h"
#include "battle/CulMgr.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInput.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/FlyRewardProxy.h"
#include "ui/screens/FlyRewardWindow.h"

namespace {

using fgtest::BusLog;
using fgtest::MainScreenTest;

class FlyRewardTest : public MainScreenTest {
 protected:
  FlyRewardProxy& pickUp() { return *main->flyRewardProxy; }
  bool PickUpShown() { return MainShown("Root/FlyReward"); }
  // Where the pick-up is, in layout units.
  eng::Vec3 Pos() { return FlyRewardProxy::FromLocal(MainNode("Root/FlyReward")->localPosition()); }
  // Game seconds at which each message of the kind was sent.
  struct Clock {
    std::vector<double> shows, hides;
    void OnShow(const Objs&) { shows.push_back(eng::Time::time()); }
    void OnHide(const Objs&) { hides.push_back(eng::Time::time()); }
  };
  void WatchClock(Clock& c) {
    Send::RegisterMsg(SendType::ShowFlyReward, BroadcastCallBack(&c, &Clock::OnShow));
    Send::RegisterMsg(SendType::HideFlyReward, BroadcastCallBack(&c, &Clock::OnHide));
  }
  void UnwatchClock(Clock& c) {
    Send::UnregisterMsg(SendType::ShowFlyReward, BroadcastCallBack(&c, &Clock::OnShow));
    Send::UnregisterMsg(SendType::HideFlyReward, BroadcastCallBack(&c, &Clock::OnHide));
  }
  FlyRewardWindow* offer() { return FlyRewardWindow::Instance(); }
  bool OfferShown(const char* path) { return Shown(offer()->node()->Find(path)); }
  std::string OfferText(const char* path) { return offer()->node()->Find(path)->GetComponent<eng::Text>()->text(); }
};

TEST_F(FlyRewardTest, APickUpLeftAloneLeavesAfter30SecondsAndTheNextComesAMinuteLater) {
  Clock watch;
  WatchClock(watch);
  StartGame(2);
  ASSERT_GT(CulMgr::Instance()->GetAllIncome(1), 0.0);
  StepSeconds(59.5f);
  EXPECT_FALSE(PickUpShown());
  StepSeconds(1.f);
  ASSERT_EQ(watch.shows.size(), 1u);
  EXPECT_NEAR(watch.shows[0], 60.0, 0.05);
  EXPECT_TRUE(PickUpShown());

  StepSeconds(31.f);  // 30 s on screen, then leaving
  EXPECT_TRUE(pickUp().isRecycle);
  EXPECT_TRUE(watch.hides.empty()) << "still flying off";
  StepSeconds(1.5f);
  ASSERT_EQ(watch.hides.size(), 1u);
  EXPECT_NEAR(watch.hides[0], 92.0, 0.1);
  EXPECT_FALSE(PickUpShown());

  StepSeconds(61.f);
  ASSERT_EQ(watch.shows.size(), 2u);
  EXPECT_NEAR(watch.shows[1] - watch.hides[0], 60.0, 0.05);
  UnwatchClock(watch);
}

TEST_F(FlyRewardTest, WithNothingEarningTheRequestWaitsUntilTheFirstFloorEarns) {
  Clock watch;
  WatchClock(watch);
  StartGame(-1);
  StepSeconds(90.f);
  ASSERT_EQ(watch.shows.size(), 1u);
  EXPECT_FALSE(PickUpShown());
  EXPECT_TRUE(watch.hides.empty()) << "the request is still pending";
  EXPECT_TRUE(AutoRewardMgr::Instance()->IsShowFly());

  RoadMgr::Instance()->LevelUp();  // the first floor is bought and starts earning
  StepSeconds(1.1f);
  EXPECT_TRUE(PickUpShown());
  EXPECT_EQ(watch.shows.size(), 1u);
  TapMain("Root/FlyReward/Button");
  EXPECT_EQ(watch.hides.size(), 1u);
  StepSeconds(60.5f);
  EXPECT_EQ(watch.shows.size(), 2u) << "and the clock runs again";
  UnwatchClock(watch);
}

TEST_F(FlyRewardTest, ThePickUpEntersThenSwingsSideToSideNeverTowardTheSamePointTwice) {
  StartGame(2);
  StepSeconds(60.5f);
  ASSERT_TRUE(PickUpShown());
  eng::Vec3 entry = Pos();
  EXPECT_GT(entry.x, 2.5f) << "comes in from the right";
  std::vector<eng::Vec3> targets{pickUp().repePos};
  std::vector<int> dirs;
  StepSeconds(1.6f);  // entry done at 2 s: the first swing has begun
  targets.push_back(pickUp().repePos);
  dirs.push_back(pickUp().dir);
  // (kept between the bars)
  const eng::Vec3 want(pickUp().repePos.x * static_cast<float>(pickUp().dir),
                       std::clamp(pickUp().repePos.y, FlyRewardProxy::kLowestY, FlyRewardProxy::kHighestY), 0.f);
  // After the swing it rests at its target on its side, for the whole rest.
  StepSeconds(FlyRewardProxy::ANIM_TIME);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Pos().x, want.x, 1e-3f) << i;
    EXPECT_NEAR(Pos().y, want.y, 1e-3f) << i;
    StepSeconds(FlyRewardProxy::WAIT_TIME - 0.3f);
  }
  // ... then the next swing, the other way, toward another point.
  StepSeconds(0.5f);
  EXPECT_NE(Pos().x, want.x);
  targets.push_back(pickUp().repePos);
  dirs.push_back(pickUp().dir);
  StepSeconds(FlyRewardProxy::ANIM_TIME + FlyRewardProxy::WAIT_TIME);
  targets.push_back(pickUp().repePos);
  dirs.push_back(pickUp().dir);
  for (size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]) << i;
  for (size_t i = 1; i < dirs.size(); ++i) EXPECT_EQ(dirs[i], -dirs[i - 1]);
}

// A pointer over the pick-up, or over the margin round it, holds it still until it moves off;
// the swing then goes on from where it stopped, and a tap in the margin opens the offer.
TEST_F(FlyRewardTest, APointerOverThePickUpHoldsItStillAndItsMarginCatchesTheTap) {
  StartGame(2);
  StepSeconds(63.f);  // one second into its first swing
  ASSERT_TRUE(PickUpShown());
  eng::Node* button = MainNode("Root/FlyReward/Button");
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  eng::Rect r;
  ASSERT_TRUE(eng::UiLayout::ScreenRect(button, r));
  // Just outside the drawn pick-up, inside its margin.
  const eng::Vec2 nearBy(r.x + r.width * 0.5f, r.yMax() + 12.f);
  eng::UiInput* pointer = eng::UiInput::For(scene.get());
  pointer->InjectPointer(eng::PointerPhase::Move, nearBy);
  StepFrames(1);
  const eng::Vec3 held = Pos();
  StepSeconds(FlyRewardProxy::ANIM_TIME + FlyRewardProxy::WAIT_TIME);
  EXPECT_NEAR(Pos().x, held.x, 1e-4f);
  EXPECT_NEAR(Pos().y, held.y, 1e-4f);
  pointer->InjectPointer(eng::PointerPhase::Move, eng::Vec2(10.f, 500.f));
  StepSeconds(0.5f);
  EXPECT_GT(std::fabs(Pos().x - held.x), 0.01f) << "moves on once the pointer has gone";

  // Caught: held under the pointer, then a tap in the margin.
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  ASSERT_TRUE(eng::UiLayout::ScreenRect(button, r));
  const eng::Vec2 edge(r.xMax() + 14.f, r.y + r.height * 0.5f);
  pointer->InjectPointer(eng::PointerPhase::Move, edge);
  StepFrames(1);
  pointer->InjectTap(edge);
  StepFrames(2);
  EXPECT_FALSE(PickUpShown());
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));
}

TEST_F(FlyRewardTest, MovePathsHaveFivePointsEndingAtTheTargetAndZigZagAtDepth99) {
  eng::Vec3 s(4.f, -1.f, 99.f), e(-2.f, 2.f, 99.f);
  std::vector<eng::Vec3> p = FlyRewardProxy::GetMovePath(s, e, 5);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], eng::Vec3(4.f, -1.2f, 99.f));
  EXPECT_EQ(p[4], e);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p[i].z, 99.f);
    EXPECT_NEAR(p[i].x, 4.f - 1.2f * static_cast<float>(i), 1e-5f);
    float dy = p[i].y - (-1.2f);
    if (i % 2 == 1) {
      EXPECT_TRUE(dy >= 0.05f - 1e-6f && dy <= 0.15f + 1e-6f) << i << " " << dy;
    } else {
      EXPECT_TRUE(dy >= -0.15f - 1e-6f && dy <= -0.05f + 1e-6f) << i << " " << dy;
    }
  }
}

TEST_F(FlyRewardTest, OffersLeaveOutRunningBoostsAndACoinOfferIsFiveMinutesOfIncome) {
  StartGame(2);
  Send::SendMsg(SendType::OpenAutoCollect);
  Send::SendMsg(SendType::OpenBoost);
  double income = CulMgr::Instance()->GetAllIncome(1) * (1.0 + UpgradeMgr::Instance()->GetProfit(ProfitType::FreeCash));
  for (int i = 0; i < 20; ++i) {
    pickUp().Show();
    ASSERT_EQ(pickUp().curRewardType, FlyRewardType::Coin);
    EXPECT_DOUBLE_EQ(pickUp().reward, income * 300.0);
  }
  EXPECT_TRUE(MainShown("Root/FlyReward/Button/fly/Bonus_3"));
  EXPECT_FALSE(MainShown("Root/FlyReward/Button/fly/Bonus_1"));
  EXPECT_FALSE(MainShown("Root/FlyReward/Button/fly/Bonus_2"));
}

TEST_F(FlyRewardTest, TappingThePickUpHidesItAndOpensItsOffer) {
  StartGame(2);
  StepSeconds(62.5f);  // came at 60 s, entered by 62 s
  ASSERT_TRUE(PickUpShown());
  BusLog bus;
  bus.Watch({SendType::HideFlyReward});
  FlyRewardType kind = pickUp().curRewardType;
  TapMain("Root/FlyReward/Button");
  EXPECT_FALSE(PickUpShown());
  EXPECT_EQ(bus.Count(SendType::HideFlyReward), 1);
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));
  EXPECT_EQ(offer()->curRewardType, kind);
}

TEST_F(FlyRewardTest, EachOfferShowsItsTextsAndOneButtonAndPaysForAWatchedAd) {
  ScriptedAdUnit* ad = StartAds();
  ASSERT_NE(ad, nullptr);
  StartGame(2);
  eng::Time::SetTimeScale(0.f);  // no battle payouts muddle the balances
  struct Case {
    FlyRewardType type;
    const char* title;
    const char* desc;  // nullptr: the money line shows instead
    const char* button;
    const char* place;
  };
  const Case cases[] = {
      {FlyRewardType::Coin, "Free Cash", nullptr, "Root/BG/btnCollect", "FlyCoin"},
      {FlyRewardType::AutoCollect, "自动收集", "自动收钱10分钟!", "Root/BG/btnAutoCollect", "FlyAutoCollect"},
      {FlyRewardType::Boost, "Boost", "5分钟双倍收入!", "Root/BG/btnBoost", "FlySpeedUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    CurrencyMgr::Instance()->SetMoney(0.0);
    FlyRewardWindow::OpenWindow(c.type, 750.0);
    StepSeconds(0.6f);  // the panel pops up on UI time; the cash amount counts up meanwhile
    EXPECT_EQ(OfferText("Root/BG/title"), c.title);
    if (c.desc) {
      EXPECT_TRUE(OfferShown("Root/BG/Text (1)"));
      EXPECT_FALSE(OfferShown("Root/BG/BG/txtCount"));
      EXPECT_EQ(OfferText("Root/BG/Text (1)"), c.desc);
    } else {
      EXPECT_FALSE(OfferShown("Root/BG/Text (1)"));
      EXPECT_EQ(OfferText("Root/BG/BG/txtCount"), "750");
    }
    for (const char* b : {"Root/BG/btnCollect", "Root/BG/btnAutoCollect", "Root/BG/btnBoost"})
      EXPECT_EQ(OfferShown(b), std::string(b) == c.button) << b;

    Tap(offer()->node()->Find(c.button));
    EXPECT_EQ(AdManager::Instance()->AdName, c.place);
    ad->Open();
    ad->EarnReward();
    ad->Close();
    EXPECT_TRUE(WindowMgr::Instance()->IsOpen("FlyRewardWindow")) << "paid only after the short delay";
    eng::Time::SetTimeScale(1.f);
    StepSeconds(0.2f);
    eng::Time::SetTimeScale(0.f);
    EXPECT_FALSE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));
    ad->SucceedLoad();
  }
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 0.0) << "set to 0 before the boost offer";
  EXPECT_TRUE(AutoRewardMgr::Instance()->AutoCollect());
  EXPECT_TRUE(AutoRewardMgr::Instance()->BoostOpen());
  eng::Time::SetTimeScale(1.f);
}

TEST_F(FlyRewardTest, TheCoinOfferPaysItsMoneyAndNothingIsPaidWithoutAFinishedAd) {
  ScriptedAdUnit* ad = StartAds();
  ASSERT_NE(ad, nullptr);
  StartGame(2);
  eng::Time::SetTimeScale(0.f);
  CurrencyMgr::Instance()->SetMoney(100.0);
  FlyRewardWindow::OpenWindow(FlyRewardType::Coin, 750.0);
  StepSeconds(0.4f);

  // An ad closed before its end pays nothing and leaves the offer open.
  Tap(offer()->node()->Find("Root/BG/btnCollect"));
  ad->Open();
  ad->Close();
  eng::Time::SetTimeScale(1.f);
  StepSeconds(0.5f);
  eng::Time::SetTimeScale(0.f);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 100.0);
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));

  // No ad loaded: the button does nothing at all.
  int shows = ad->showRequests;
  Tap(offer()->node()->Find("Root/BG/btnCollect"));
  EXPECT_EQ(ad->showRequests, shows);

  ad->SucceedLoad();
  Tap(offer()->node()->Find("Root/BG/btnCollect"));
  ad->Open();
  ad->EarnReward();
  ad->Close();
  eng::Time::SetTimeScale(1.f);
  StepSeconds(0.2f);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 850.0);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));

  // Closing an offer forfeits it.
  FlyRewardWindow::OpenWindow(FlyRewardType::Coin, 750.0);
  StepSeconds(0.5f);
  Tap(offer()->node()->Find("Root/BG/btnClose"));
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("FlyRewardWindow"));
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 850.0);
}


// Wherever it wanders and however it leaves, the pick-up stays whole between the money bar and the
// bottom bar, where a tap reaches it; its tap target is at least 64 px.
TEST_F(FlyRewardTest, ThePickUpStaysBetweenTheBarsWithATargetToTouch) {
  StartGame(2);
  StepSeconds(60.5f);
  ASSERT_TRUE(PickUpShown());
  eng::Node* button = MainNode("Root/FlyReward/Button");
  float lowest = 0.f, highest = 960.f;
  for (int f = 0; f < 40 * 30; ++f) {  // its whole stay and the exit, a frame in 30
    StepFrames(1, 1.f / 30.f);
    if (!PickUpShown()) break;
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    eng::Rect r;
    ASSERT_TRUE(eng::UiLayout::ScreenRect(button, r));
    EXPECT_GE(r.width, 64.f);
    EXPECT_GE(r.height, 64.f);
    lowest = std::max(lowest, r.yMax());
    highest = std::min(highest, r.y);
  }
  EXPECT_LE(lowest, 960.f - 120.f) << "under the bottom bar";
  EXPECT_GE(highest, 72.f) << "under the money bar";
}

}  // namespace
