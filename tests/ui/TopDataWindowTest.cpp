// The money bar: its balances, its add buttons, the close button it lends to another window,
// and the reward coins it flies into its counters.
#include "MainScreenFixture.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "base/LocalSave.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowMgr.h"
#include "ui/screens/FxCoinProxy.h"

namespace {

using fgtest::MainScreenTest;

// A window without a close button of its own.
struct TopDataLender : BaseWindowWrapper<TopDataLender> {};

class TopDataWindowTest : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    eng::ComponentRegistry::Add<TopDataLender>();
    eng::Prefabs::Register(
        "ui/Win_TopDataLender",
        eng::Prefabs::Build(R"({"name": "Win_TopDataLender", "components": [{"type": "RectTransform"},
                               {"type": "WindowInfo", "windowType": "Modal"}, {"type": "TopDataLender"}],
                               "children": [{"name": "Root"}]})",
                            "TopDataLender"));
  }
  void TearDown() override {
    scene->Clear();
    eng::Prefabs::Forget("ui/Win_TopDataLender");
    MainScreenTest::TearDown();
  }
  // The flying coins now in the air.
  std::vector<eng::Node*> Coins() {
    std::vector<eng::Node*> out;
    for (auto& c : UIRootTwoD::Instance()->systemCanvas->children())
      if (c->activeSelf() && c->GetComponent<FxCoinProxy>()) out.push_back(c.get());
    return out;
  }
};

TEST_F(TopDataWindowTest, TheBarShowsTheBalancesAtStartAndFollowsTheirChanges) {
  LocalSave::SetString("MONEY", "2500");
  LocalSave::SetString("DIAMOND", "7");
  StartGame(0);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "2.5K");
  EXPECT_EQ(TopText("Root/up/BG/Diamond/Text"), "7");
  CurrencyMgr::Instance()->AddMoney(1234567.0);
  CurrencyMgr::Instance()->AddDiamond(5.0);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "1.2M");
  EXPECT_EQ(TopText("Root/up/BG/Diamond/Text"), "12");

  // Hidden for a while (the new-floor window does that), then back with the balances of now.
  TopDataWindow::CloseThis();
  CurrencyMgr::Instance()->SetMoney(999.0);
  TopDataWindow::OpenThis();
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "999");
}

// Only a collect that at least doubles the money counts the bar up; a smaller collect, a spend
// and any other change show at once.
// The income line under the money: the building's income per second, refreshed once a second
// and on every change of the balance, in the language and notation of the moment.
TEST_F(TopDataWindowTest, TheIncomeLineFollowsTheIncomeTheLanguageAndTheNotation) {
  LocalSave::SetInt(LocalSave::FloorKey("ROADLV", 1, 1), 20);
  StartGame(1);
  const std::string kIncome = "Root/up/BG/Coin/Income";
  auto income = [] { return CulMgr::Instance()->GetAllIncome(1); };
  ASSERT_GE(income(), 1000.0);  // big enough for the notation to show
  EXPECT_EQ(TopText(kIncome), "+" + AcNumMgr::ACNum(income(), false, 3) + "/秒");

  Lang::Set(Language::English);
  StepSeconds(1.1f);
  const std::string english = "+" + AcNumMgr::ACNum(income(), false, 3) + "/s";
  EXPECT_EQ(TopText(kIncome), english);
  AcNumMgr::SetNotation(AcNumMgr::Notation::Scientific);
  CurrencyMgr::Instance()->AddMoney(1.0);  // a change of the balance refreshes it at once
  EXPECT_EQ(TopText(kIncome), "+" + AcNumMgr::ACNum(income(), false, 3) + "/s");
  EXPECT_NE(TopText(kIncome), english);
  AcNumMgr::SetNotation(AcNumMgr::Notation::Suffix);

  const double before = income();
  RoadMgr::Instance()->Current()->GetControl(1)->LevelUp();
  ASSERT_GT(income(), before);
  StepSeconds(1.1f);
  EXPECT_EQ(TopText(kIncome), "+" + AcNumMgr::ACNum(income(), false, 3) + "/s");
}

TEST_F(TopDataWindowTest, ALargeCollectCountsTheMoneyUpAndEveryOtherChangeShowsAtOnce) {
  StartGame(0);
  CurrencyMgr* currency = CurrencyMgr::Instance();
  currency->SetMoney(1000.0);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "1K");
  currency->SetTempMoney(500.0);
  currency->MoneyTempToTrue();
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "1.5K");
  currency->DecreaseMoney(1000.0);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "500");
  currency->SetTempMoney(9500.0);
  currency->MoneyTempToTrue();
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "500");
  StepSeconds(0.25f);
  const std::string mid = TopText("Root/up/BG/Coin/Text");
  EXPECT_NE(mid, "500");
  EXPECT_NE(mid, "10K");
  StepSeconds(0.3f);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "10K");
}

TEST_F(TopDataWindowTest, BothAddButtonsAskForTheShop) {
  StartGame(0);
  for (const char* path : {"Root/up/BG/Coin/BtnAdd", "Root/up/BG/Diamond/BtnAdd"}) {
    WindowMgr::Instance()->allList.erase("ShopWindow");
    Tap(TopNode(path));
    EXPECT_EQ(WindowMgr::Instance()->allList.count("ShopWindow"), 1u) << path;
  }
}

TEST_F(TopDataWindowTest, TheLentCloseButtonClosesTheBorrowerAndHidesItself) {
  StartGame(0);
  eng::Node* close = TopNode("Root/up/btnClose");
  EXPECT_FALSE(Shown(close));
  TopDataLender::OpenThis();
  top->SetBtnClose<TopDataLender>();
  top->SetBtnClose<TopDataLender>();  // a window opened twice still closes once per tap
  EXPECT_EQ(top->winName, "TopDataLender");
  ASSERT_TRUE(Shown(close));
  EXPECT_EQ(close->GetComponent<eng::Button>()->onClick.ListenerCount(), 1u);

  Tap(close);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("TopDataLender"));
  EXPECT_FALSE(Shown(close));
}

TEST_F(TopDataWindowTest, RewardCoinsBurstOutThenFlyIntoTheirCounterAndGoBackToThePool) {
  StartGame(0);
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money, eng::Vec3(270.f, 300.f, 0.f), 0);
  StepFrames(1);
  EXPECT_TRUE(Coins().empty());

  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Diamond, eng::Vec3(270.f, 300.f, 0.f), 3);
  std::vector<eng::Node*> coins = Coins();
  ASSERT_EQ(coins.size(), 3u);
  for (eng::Node* c : coins) EXPECT_EQ(c->Find("imgIcon")->GetComponent<eng::Image>()->spriteName(), "diamond_11");
  float ring = 0.75f * FxCoinProxy::WorldUnit();
  StepSeconds(0.35f);  // the burst takes radius x 0.5 s
  for (eng::Node* c : coins) {
    auto* coin = c->GetComponent<FxCoinProxy>();
    EXPECT_NEAR(glm::distance(coin->flyPos, eng::Vec3(270.f, 300.f, 0.f)), ring, 0.01f);
  }
  eng::Vec3 target = TopNode("Root/up/BG/Diamond/imgIcon")->position();
  StepSeconds(3.f);
  EXPECT_TRUE(Coins().empty()) << "all arrived and recycled";
  for (eng::Node* c : coins) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_NEAR(glm::distance(c->position(), target), 0.f, 0.01f);
  }

  // The next burst reuses the pooled coins, now with the money picture.
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money, eng::Vec3(100.f, 100.f, 0.f), 2);
  std::vector<eng::Node*> again = Coins();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0]->Find("imgIcon")->GetComponent<eng::Image>()->spriteName(), "coin_02");
  for (eng::Node* c : again) EXPECT_NE(std::find(coins.begin(), coins.end(), c), coins.end());
}

}  // namespace
