// A floor's lock panel in the started game: the plain money lock (free for the first floor), and
// the building permit of the time-locked floors with its countdown, its diamond and ad skips, and
// its resumption after a restart.
#include <gtest/gtest.h>

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/LocalSave.h"
#include "support/TipProbe.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadLockUI.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "ui/FloorScreensFixture.h"

namespace {

class RoadUILockPanelTest : public fgtest::FloorScreensTest {
 protected:
  std::string P(const std::string& child) { return "LockUI/FactoryUI/" + child; }
  static std::string TipText() { return fgtest::TipText(); }
  // Floors 0..4 bought: floor 5, the time-locked one, is next.
  RoadControl* ToFloor5() {
    UnlockTo(4);
    RoadControl* r = Floor(5);
    EXPECT_EQ(r->lockCdt, LockCdt::Lock);
    return r;
  }
  static double UnlockPrice(int bh) { return CulMgr::Instance()->GetRoadUnLockMoney(bh); }
  // The game started, floor 5's permit bought and 100 of its 300 seconds waited.
  void PermitWith200SecondsLeft() {
    StartScreens();
    ToFloor5();
    currency()->SetMoney(UnlockPrice(5));
    Click(Floor(5)->node(), P("TimeLock/BuildingPermit/btnUpgrade"));
    StepSeconds(100.f, 0.1f);
    ASSERT_EQ(LocalSave::GetInt("LOCKTIME1", -9), 200);
  }
  CurrencyMgr* currency() { return CurrencyMgr::Instance(); }
};

TEST_F(RoadUILockPanelTest, APlainLockSellsTheFloorForItsPrice) {
  StartScreens();
  UnlockTo(0);
  RoadControl* r = Floor(1);
  ASSERT_EQ(r->lockCdt, LockCdt::Lock);
  EXPECT_TRUE(Shown(r->node(), P("Lock")));
  EXPECT_FALSE(Shown(r->node(), P("TimeLock")));
  EXPECT_EQ(TextAt(r->node(), P("Lock/btnUpgrade/Text")), AcNumMgr::ACNum(UnlockPrice(1), false, 3));

  // Short of the price the button is greyed, and still answers a tap.
  currency()->SetMoney(UnlockPrice(1) - 1);
  EXPECT_TRUE(Shown(r->node(), P("Lock/btnUpgrade/unactive")));
  Click(r->node(), P("Lock/btnUpgrade"));
  EXPECT_EQ(TipText(), "没有多少现金。");
  EXPECT_EQ(r->lockCdt, LockCdt::Lock);
  EXPECT_DOUBLE_EQ(currency()->Money(), UnlockPrice(1) - 1);

  StepSeconds(1.5f);  // the tip goes
  currency()->SetMoney(UnlockPrice(1) + 5);  // the money arriving lifts the grey at once
  EXPECT_FALSE(Shown(r->node(), P("Lock/btnUpgrade/unactive")));
  Click(r->node(), P("Lock/btnUpgrade"));
  EXPECT_EQ(r->lockCdt, LockCdt::UnLock);
  EXPECT_DOUBLE_EQ(currency()->Money(), 5);
  EXPECT_EQ(LocalSave::GetInt("ROADFLV1", -9), 1);
  EXPECT_TRUE(Shown(r->node(), "UI/productLineUI"));
  EXPECT_FALSE(Shown(r->node(), "LockUI"));
}

TEST_F(RoadUILockPanelTest, ThePermitStartsFiveMinutesThatTick) {
  StartScreens();
  RoadControl* r = ToFloor5();
  EXPECT_FALSE(Shown(r->node(), P("Lock")));
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermit")));
  EXPECT_FALSE(Shown(r->node(), P("TimeLock/BuildingPermitPending")));
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermit/btnUpgrade/Text")), AcNumMgr::ACNum(UnlockPrice(5), false, 3));

  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermit/btnUpgrade/unactive")));
  Click(r->node(), P("TimeLock/BuildingPermit/btnUpgrade"));  // no money
  EXPECT_EQ(TipText(), "没有多少现金。");
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), -9);

  currency()->SetMoney(UnlockPrice(5));
  EXPECT_FALSE(Shown(r->node(), P("TimeLock/BuildingPermit/btnUpgrade/unactive")));
  Click(r->node(), P("TimeLock/BuildingPermit/btnUpgrade"));
  EXPECT_DOUBLE_EQ(currency()->Money(), 0);
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), 2);
  EXPECT_FALSE(Shown(r->node(), P("TimeLock/BuildingPermit")));
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermitPending")));
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "05:00");
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/btnDiamond/Text")), "25");
  StepSeconds(1.f);
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "04:59");
  EXPECT_EQ(LocalSave::GetInt("LOCKTIME1", -9), 299);

  // Run out: the plain lock at the full price again.
  StepSeconds(299.5f, 0.1f);
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), 0);
  EXPECT_TRUE(Shown(r->node(), P("Lock")));
  EXPECT_FALSE(Shown(r->node(), P("TimeLock")));
  EXPECT_EQ(TextAt(r->node(), P("Lock/btnUpgrade/Text")), AcNumMgr::ACNum(UnlockPrice(5), false, 3));
}

TEST_F(RoadUILockPanelTest, DiamondsSkipTheWaitOnlyWhenThereAreEnough) {
  StartScreens();
  RoadControl* r = ToFloor5();
  currency()->SetMoney(UnlockPrice(5));
  Click(r->node(), P("TimeLock/BuildingPermit/btnUpgrade"));
  StepSeconds(2.f);

  currency()->SetDiamond(24);
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermitPending/btnDiamond/unactive")));
  Click(r->node(), P("TimeLock/BuildingPermitPending/btnDiamond"));
  EXPECT_EQ(TipText(), "没有钻石。");
  EXPECT_DOUBLE_EQ(currency()->Diamond(), 24);
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermitPending")));
  StepSeconds(1.f);
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "04:57");

  currency()->SetDiamond(25);
  EXPECT_FALSE(Shown(r->node(), P("TimeLock/BuildingPermitPending/btnDiamond/unactive")));
  Click(r->node(), P("TimeLock/BuildingPermitPending/btnDiamond"));
  EXPECT_DOUBLE_EQ(currency()->Diamond(), 0);
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), 0);
  EXPECT_TRUE(Shown(r->node(), P("Lock")));
  EXPECT_FALSE(Shown(r->node(), P("TimeLock")));
  // The floor itself is then bought at its full price.
  currency()->SetMoney(UnlockPrice(5));
  Click(r->node(), P("Lock/btnUpgrade"));
  EXPECT_EQ(r->lockCdt, LockCdt::UnLock);
  EXPECT_DOUBLE_EQ(currency()->Money(), 0);
}

TEST_F(RoadUILockPanelTest, AWatchedAdSkipsTheWait) {
  StartScreens();
  RoadControl* r = ToFloor5();
  currency()->SetMoney(UnlockPrice(5));
  Click(r->node(), P("TimeLock/BuildingPermit/btnUpgrade"));

  // No ad to show: the skip is greyed, and a tap says so.
  rewarded->loaded = false;
  Frames(1);
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermitPending/btnSkip/noAd")));
  Click(r->node(), P("TimeLock/BuildingPermitPending/btnSkip"));
  EXPECT_EQ(rewarded->showRequests, 0);
  EXPECT_EQ(TipText(), Lang::Get("ad.notReady"));

  rewarded->SucceedLoad();
  Frames(1);
  EXPECT_FALSE(Shown(r->node(), P("TimeLock/BuildingPermitPending/btnSkip/noAd")));
  Click(r->node(), P("TimeLock/BuildingPermitPending/btnSkip"));
  EXPECT_EQ(AdManager::Instance()->AdName, "skip_unlock_time");
  rewarded->Open();
  rewarded->Close();  // closed before its end: still waiting
  StepSeconds(0.5f);
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), 2);

  rewarded->SucceedLoad();
  Click(r->node(), P("TimeLock/BuildingPermitPending/btnSkip"));
  WatchRewarded();
  EXPECT_EQ(LocalSave::GetInt("LOCKTIMEEND1", -9), 0);
  EXPECT_TRUE(Shown(r->node(), P("Lock")));
}

TEST_F(RoadUILockPanelTest, TheCountdownResumesAfterARestart) {
  PermitWith200SecondsLeft();

  RestartScreens();
  RoadControl* r = Floor(5);
  ASSERT_EQ(r->lockCdt, LockCdt::Lock);
  EXPECT_TRUE(Shown(r->node(), P("TimeLock/BuildingPermitPending")));
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "03:20");
  StepSeconds(1.f);
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "03:19");
  EXPECT_EQ(LocalSave::GetInt("LOCKTIME1", -9), 199);
}

// The start order builds the floors before the CEOs: a countdown resumed by a restart takes the
// FloorTime factor once the CEOs are known, on the stored remainder, once.
// A hired FloorTime CEO shortens the permit bought from then on (-5% a level).
TEST_F(RoadUILockPanelTest, AFloorTimeCEOShortensANewPermit) {
  AddSkill(1, CEOSkillType::FloorTime, -0.05f);
  AddCEO(1, "1", 10);
  LocalSave::SetInt("CEOLv_1", 4);
  StartScreens();
  ASSERT_FLOAT_EQ(CEOMgr::Instance()->GetTypeAddition(CEOSkillType::FloorTime), -0.2f);
  RoadControl* r = ToFloor5();
  currency()->SetMoney(UnlockPrice(5));
  Click(r->node(), P("TimeLock/BuildingPermit/btnUpgrade"));
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "04:00");
  StepSeconds(1.f);
  EXPECT_EQ(LocalSave::GetInt("LOCKTIME1", -9), 239);
}

TEST_F(RoadUILockPanelTest, TheCountdownResumedAfterARestartTakesTheFloorTimeFactor) {
  AddSkill(1, CEOSkillType::FloorTime, -0.05f);
  AddCEO(1, "1", 10);  // not hired yet
  PermitWith200SecondsLeft();

  LocalSave::SetInt("CEOLv_1", 4);  // hired meanwhile: the permit's wait -5% a level
  RestartScreens();
  ASSERT_FLOAT_EQ(CEOMgr::Instance()->GetTypeAddition(CEOSkillType::FloorTime), -0.2f);
  RoadControl* r = Floor(5);
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "02:40");
  StepSeconds(1.f);
  EXPECT_EQ(TextAt(r->node(), P("TimeLock/BuildingPermitPending/TextTime")), "02:39");
  EXPECT_EQ(LocalSave::GetInt("LOCKTIME1", -9), 159);
  // Known from then on: a later call changes nothing.
  RoadMgr::Instance()->ApplyCEOFactors();
  EXPECT_EQ(r->roadLockUI->LockTime(), 159);
}

TEST_F(RoadUILockPanelTest, WhichFloorsAreTimeLockedAndTheCountdownText) {
  StartScreens();
  for (int world : {1, 2})
    for (int bh = 0; bh < 10; ++bh)
      EXPECT_EQ(Floor(bh, world)->roadLockUI->IsTimeLock, bh == 5 || (world == 2 && bh == 0)) << world << "/" << bh;
  const struct {
    int s;
    const char* text;
  } cases[] = {{300, "05:00"}, {299, "04:59"}, {69, "01:09"},  {9, "00:09"},
               {0, "00:00"},   {600, "10:00"}, {3725, "62:05"}};
  for (const auto& c : cases) EXPECT_EQ(RoadLockUI::CountdownText(c.s), c.text) << c.s;
}

}  // namespace
