// A floor's level-up panel in the started game: level, stars and band progress, the price and its
// cover, buying levels, and at 25 the reset, then MAX.
#include <gtest/gtest.h>

#include "support/TipProbe.h"

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "battle/Afford.h"
#include "battle/BattleLinks.h"
#include "battle/BuyMode.h"
#include "battle/CulMgr.h"
#include "battle/RoadUI.h"
#include "engine/ui/Image.h"
#include "flow/LevelMgr.h"
#include "progression/CurrencyMgr.h"
#include "ui/FloorScreensFixture.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/ResetFloorWindow.h"

namespace {

class RoadUILevelPanelTest : public fgtest::FloorScreensTest {
 protected:
  static constexpr const char* kPanel = "UI/productLineUI";
  std::string P(const std::string& child) { return std::string(kPanel) + (child.empty() ? "" : "/" + child); }
  int StarsLit(RoadControl* r) {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += Shown(r->node(), P("stars/Star" + std::to_string(i) + "/On"));
    return n;
  }
  float Fill(RoadControl* r) { return At(r->node(), P("fillBg/fill"))->GetComponent<eng::Image>()->fillAmount(); }
  static double Price(RoadControl* r) { return CulMgr::Instance()->GetRoadLvMoney(r->bh, r->RoadLV(), r->ReSet()); }
  CurrencyMgr* currency() { return CurrencyMgr::Instance(); }
};

TEST_F(RoadUILevelPanelTest, LevelStarsBandAndPriceFollowTheLevel) {
  StartScreens();
  UnlockTo(2);
  RoadControl* r = Floor(2);
  const struct {
    int lv, stars;
    float fill;
  } cases[] = {{1, 1, 0.2f}, {5, 1, 1.f}, {6, 2, 0.2f}, {7, 2, 0.4f}, {10, 2, 1.f}, {21, 5, 0.2f}, {24, 5, 0.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lv);
    r->SetRoadLV(c.lv);
    r->roadUI->SetView();
    EXPECT_EQ(TextAt(r->node(), P("level")), "Lv " + std::to_string(c.lv));
    EXPECT_EQ(StarsLit(r), c.stars);
    EXPECT_FLOAT_EQ(Fill(r), c.fill);
    EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(Price(r), false, 3));
  }
  // Each reset doubles the level-up price.
  r->SetRoadLV(7);
  const double base = Price(r);
  r->SetReSet(2);
  r->roadUI->SetView();
  EXPECT_DOUBLE_EQ(Price(r), 4 * base);
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(4 * base, false, 3));
  EXPECT_TRUE(Shown(r->node(), P("level/IconMedal")));
}

TEST_F(RoadUILevelPanelTest, BuyingALevelPaysThePriceAndTheCoverFollowsTheMoney) {
  StartScreens();
  UnlockTo(0);
  RoadControl* r = Floor(0);
  const double price = Price(r);
  currency()->SetMoney(price - 1);
  EXPECT_TRUE(Shown(r->node(), P("btnUpgrade/Image")));
  Click(r->node(), P("btnUpgrade"));  // too poor: nothing, and the tap says why
  EXPECT_EQ(r->RoadLV(), 1);
  EXPECT_DOUBLE_EQ(currency()->Money(), price - 1);
  EXPECT_EQ(fgtest::TipText(), Lang::Get("tip.noCash"));

  currency()->SetMoney(price + 10);
  EXPECT_FALSE(Shown(r->node(), P("btnUpgrade/Image")));
  Click(r->node(), P("btnUpgrade"));
  EXPECT_EQ(r->RoadLV(), 2);
  EXPECT_EQ(eng::Prefs::GetInt("ROADLV01", 0), 2);
  EXPECT_DOUBLE_EQ(currency()->Money(), 10);
  EXPECT_EQ(TextAt(r->node(), P("level")), "Lv 2");
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(Price(r), false, 3));
  EXPECT_TRUE(Shown(r->node(), P("btnUpgrade/Image")));
}

TEST_F(RoadUILevelPanelTest, AtTheTopLevelTheResetIsOfferedUntilTheLastOneThenMax) {
  StartScreens();
  UnlockTo(1);
  RoadControl* r = Floor(1);  // floor 1 may be reset twice
  currency()->SetMoney(1e30);
  while (r->RoadLV() < 24) r->LevelUp();
  r->roadUI->SetView();
  Click(r->node(), P("btnUpgrade"));  // 24 -> 25 through the panel
  EXPECT_EQ(r->RoadLV(), 25);
  EXPECT_TRUE(Shown(r->node(), P("btnReset")));
  for (const char* hidden : {"stars", "fillBg", "btnUpgrade", "level"})
    EXPECT_FALSE(Shown(r->node(), P(hidden))) << hidden;

  Click(r->node(), P("btnReset"));
  ResetFloorWindow* w = ResetFloorWindow::Instance();
  ASSERT_TRUE(w->hasOpen);
  EXPECT_EQ(w->roadControl.get(), r);
  WindowMgr::Instance()->CloseWindow("ResetFloorWindow");

  // Reset counts 1 and 2 (= the floor index + 1): first offered again, then complete.
  r->SetReSet(1);
  r->roadUI->SetView();
  EXPECT_TRUE(Shown(r->node(), P("btnReset")));
  r->SetReSet(2);
  r->roadUI->SetView();
  EXPECT_FALSE(Shown(r->node(), P("btnReset")));
  for (const char* shown : {"stars", "fillBg", "btnUpgrade", "level"}) EXPECT_TRUE(Shown(r->node(), P(shown))) << shown;
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), "MAX");
  EXPECT_FLOAT_EQ(At(r->node(), P("btnUpgrade"))->GetComponent<eng::Image>()->alpha(), 0.5f);
  EXPECT_FALSE(At(r->node(), P("btnUpgrade"))->GetComponent<eng::Button>()->interactable());
  const double money = currency()->Money();
  Click(r->node(), P("btnUpgrade"));
  EXPECT_DOUBLE_EQ(currency()->Money(), money);
  // A complete floor no longer follows the money.
  currency()->SetMoney(0);
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), "MAX");
}

TEST_F(RoadUILevelPanelTest, AFloorsClearReleasesItsPanels) {
  StartScreens();
  UnlockTo(0);
  const size_t before = Send::Instance()->HandlerCount(SendType::MoneyChange);
  RoadControl* r = Floor(0);
  r->Clear();
  // Both of its panels follow the money (the lock panel to grey its price): both let go.
  EXPECT_EQ(Send::Instance()->HandlerCount(SendType::MoneyChange), before - 2);
  eng::Button* up = At(r->node(), P("btnUpgrade"))->GetComponent<eng::Button>();
  EXPECT_EQ(up->onClick.ListenerCount(), 0u);
  // A world change rebuilds them, listening once each.
  LevelMgr::Instance()->GoToWorld(1);
  EXPECT_EQ(Send::Instance()->HandlerCount(SendType::MoneyChange), before);
  EXPECT_EQ(At(Floor(0)->node(), P("btnUpgrade"))->GetComponent<eng::Button>()->onClick.ListenerCount(), 1u);
}

// The buy toggle: x10 buys exactly ten levels for the price it shows, or nothing when the money
// falls short; max buys every level the money pays for and never one more; both stop at 25.
TEST_F(RoadUILevelPanelTest, TenAndMaxBuyExactlyWhatTheyShowAndNeverMoreThanTheMoneyPays) {
  StartScreens();
  UnlockTo(1);
  Frames(1);
  RoadControl* r = Floor(1);
  auto priceOf = [r](int lv) { return CulMgr::Instance()->GetRoadLvMoney(r->bh, lv, r->ReSet()); };
  auto sum = [&](int from, int n) { return BuyMode::Price(from, n, priceOf); };
  ASSERT_EQ(BuyMode::Current(), BuyModeType::One);

  // The main screen's toggle goes x1 -> x10 -> max -> x1 and is saved.
  eng::Node* main = MainWindow::Instance()->node();
  eng::Node* toggle = main->Find("Root/Top/btnBuyMode");
  Click(main, "Root/Top/btnBuyMode");
  EXPECT_EQ(BuyMode::Current(), BuyModeType::Ten);
  EXPECT_EQ(LocalSave::GetInt(BuyMode::BUY_MODE, -1), 1);
  EXPECT_EQ(TextAt(toggle, "Text"), "x10");

  // x10 short of money by the smallest amount: nothing is bought, the cover shows.
  r->SetRoadLV(3);
  currency()->SetMoney(sum(3, 10) * (1.0 - 1e-9));
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(sum(3, 10), false, 3));
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Count/Text")), "x10");
  EXPECT_TRUE(Shown(r->node(), P("btnUpgrade/Image")));
  Click(r->node(), P("btnUpgrade"));
  EXPECT_EQ(r->RoadLV(), 3);
  // With the price: exactly ten levels, exactly their price.
  currency()->SetMoney(sum(3, 10) + 5.0);
  Click(r->node(), P("btnUpgrade"));
  EXPECT_EQ(r->RoadLV(), 13);
  EXPECT_NEAR(currency()->Money(), 5.0, 1e-6 * sum(3, 10));
  // Near the top only the levels left are offered and bought.
  r->SetRoadLV(21);
  currency()->SetMoney(1e30);
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Count/Text")), "x4");
  Click(r->node(), P("btnUpgrade"));
  EXPECT_EQ(r->RoadLV(), 25);

  // Max: every level the money pays for.
  Click(main, "Root/Top/btnBuyMode");
  EXPECT_EQ(BuyMode::Current(), BuyModeType::Max);
  const struct {
    int from;
    double money;
    int bought;
  } cases[] = {
      {2, sum(2, 7) + priceOf(9) * 0.5, 7},  // seven and half of the eighth
      {2, sum(2, 1), 1},
      {2, priceOf(2) * 0.9, 0},  // not even one: the first level's price with its cover
      {20, 1e30, 5},             // capped at 25
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    r->SetRoadLV(c.from);
    currency()->SetMoney(c.money);
    const int shown = std::max(1, c.bought);
    EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(sum(c.from, shown), false, 3));
    Click(r->node(), P("btnUpgrade"));
    EXPECT_EQ(r->RoadLV(), c.from + c.bought);
    EXPECT_GE(currency()->Money(), 0.0);
    if (c.bought > 0 && c.from + c.bought < 25) {
      EXPECT_LT(currency()->Money(), priceOf(c.from + c.bought));
    }
  }

  Click(main, "Root/Top/btnBuyMode");
  EXPECT_EQ(BuyMode::Current(), BuyModeType::One);
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Count/Text")), "");
}


// A price more than a minute away says how long it takes at today's income; a nearer one says
// nothing.
TEST_F(RoadUILevelPanelTest, APriceFarAwaySaysHowLongItTakesAtTodaysIncome) {
  const struct {
    double seconds;
    const char* text;
  } waits[] = {{61, "2"}, {599, "10"}, {3600, "1"}, {47 * 3600, "47"}, {49 * 3600, "3"}, {998.5 * 86400, "999"}};
  for (const auto& w : waits) EXPECT_NE(Afford::WaitText(w.seconds).find(w.text), std::string::npos) << w.seconds;
  EXPECT_EQ(Afford::WaitText(600), Lang::Format("afford.min", 10));
  EXPECT_EQ(Afford::WaitText(7200), Lang::Format("afford.hour", 2));
  EXPECT_EQ(Afford::WaitText(3 * 86400), Lang::Format("afford.day", 3));
  EXPECT_EQ(Afford::WaitText(999.5 * 86400), Lang::Get("afford.long"));

  StartScreens();
  UnlockTo(0);
  currency()->SetTempMoney(0.0);
  const double income = CulMgr::Instance()->GetAllIncome(1);
  ASSERT_GT(income, 0.0);
  EXPECT_EQ(Afford::TimeToAfford(income * 50), "");
  EXPECT_EQ(Afford::TimeToAfford(income * 600), Lang::Format("afford.in", Lang::Format("afford.min", 10)));
  currency()->SetMoney(income * 590);  // money in hand counts
  EXPECT_EQ(Afford::TimeToAfford(income * 600), "");

  // The floor's panel shows the wait for its own price, refreshed by the main screen each second.
  RoadControl* r = Floor(0);
  currency()->SetMoney(Price(r) - income * 300);
  currency()->SetTempMoney(0.0);
  Frames(70);
  EXPECT_EQ(TextAt(r->node(), P("Eta")), Lang::Format("afford.in", Lang::Format("afford.min", 5)));
  currency()->SetMoney(Price(r));
  Frames(70);
  EXPECT_EQ(TextAt(r->node(), P("Eta")), "");
}

// A run that never draws leaves the wait unwritten (it is only read, and asks for the whole
// building's income); the price and its cover still follow the money.
TEST_F(RoadUILevelPanelTest, ARunThatNeverDrawsLeavesTheWaitAlone) {
  StartScreens();
  UnlockTo(0);
  RoadControl* r = Floor(0);
  currency()->SetTempMoney(0.0);
  const double income = CulMgr::Instance()->GetAllIncome(1);
  BattleLinks::SetScreenless(true);
  currency()->SetMoney(Price(r) - income * 300);
  Frames(70);
  EXPECT_EQ(TextAt(r->node(), P("Eta")), "");
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(Price(r), false, 3));
  EXPECT_TRUE(Shown(r->node(), P("btnUpgrade/Image")));
  BattleLinks::SetScreenless(false);
  Frames(70);
  EXPECT_EQ(TextAt(r->node(), P("Eta")), "还需5分钟");
}

// The panel keeps its texts between changes of the balance and makes one again only when what it
// reads changes: the same numbers in another language or notation, or a wait that moved because
// the income did while the money stood still, show at the next refresh.
TEST_F(RoadUILevelPanelTest, KeptTextsFollowTheLanguageTheNotationAndTheIncome) {
  StartScreens();
  UnlockTo(1);
  RoadControl* r = Floor(0);
  r->SetRoadLV(20);
  r->SetReSet(1);
  const double price = Price(r);
  ASSERT_GE(price, 1000.0);  // big enough for the notation to show
  currency()->SetTempMoney(0.0);
  const double income = CulMgr::Instance()->GetAllIncome(1);
  currency()->SetMoney(price - income * 300);
  const std::string suffix = TextAt(r->node(), P("btnUpgrade/Text"));
  EXPECT_EQ(suffix, AcNumMgr::ACNum(price, false, 3));
  EXPECT_EQ(TextAt(r->node(), P("Eta")), "还需5分钟");

  Lang::Set(Language::English);
  r->roadUI->SetView();
  EXPECT_EQ(TextAt(r->node(), P("Eta")), "in 5 min");
  EXPECT_EQ(TextAt(r->node(), P("level")), "Lv 20");

  AcNumMgr::SetNotation(AcNumMgr::Notation::Scientific);
  r->roadUI->SetView();
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), AcNumMgr::ACNum(price, false, 3));
  EXPECT_NE(TextAt(r->node(), P("btnUpgrade/Text")), suffix);
  AcNumMgr::SetNotation(AcNumMgr::Notation::Suffix);
  r->roadUI->SetView();
  EXPECT_EQ(TextAt(r->node(), P("btnUpgrade/Text")), suffix);

  // Floor 1 levels up without spending: the building earns more, floor 0's wait shortens while
  // its price and the balance stay where they were.
  Floor(1)->SetRoadLV(15);
  const double faster = CulMgr::Instance()->GetAllIncome(1);
  ASSERT_GT(faster, income * 1.5);
  r->roadUI->SetEta();
  EXPECT_EQ(TextAt(r->node(), P("Eta")), Lang::Format("afford.in", Afford::WaitText(income * 300 / faster)));
  EXPECT_NE(TextAt(r->node(), P("Eta")), "in 5 min");
}

}  // namespace
