// The floor reset window: the stage labels and badge for a floor, and the reset paid by a
// rewarded ad.
#include <gtest/gtest.h>

#include "FloorScreensFixture.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "battle/CulMgr.h"
#include "battle/RoadUI.h"
#include "engine/ui/Image.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/ResetFloorWindow.h"

namespace {

// Drives the reset window from a floor's own panel and reads the result back from its labels,
// sprites and counters. AtTop prepares a floor at level 25, a click on that floor's btnReset opens
// the window, and the tests then close it, pay through the fake rewarded ad, or take its floor
// away. Opening the window changes nothing on the floor; the level and reset count move once the
// ad has been watched.
class ResetFloorWindowTest : public fgtest::FloorScreensTest {
 protected:
  // Floor bh unlocked, with the given reset count, at the top level.
  RoadControl* AtTop(int bh, int resets) {
    // Unlocking comes first, since the floor's control is fetched and changed right after it.
    UnlockTo(bh);
    RoadControl* r = Floor(bh);
    r->SetReSet(resets);
    while (r->RoadLV() < 25) r->LevelUp();
    // The level and count were set directly on the control, so the panel is redrawn before a test
    // clicks its reset button.
    r->roadUI->SetView();
    return r;
  }
  std::string Sprite(eng::Node* panel, const std::string& path) {
    return At(panel, path)->GetComponent<eng::Image>()->sprite()
               ? At(panel, path)->GetComponent<eng::Image>()->sprite()->name
               : std::string("<none>");
  }
};

TEST_F(ResetFloorWindowTest, LabelsAndBadgeFollowTheResetCount) {
  StartScreens();
  // Badge and next stage are both resets + 1. The profit is 2^(resets + 1) - 1 as a percentage:
  // with 2 resets, 2^3 - 1 = 7 gives 700%.
  const struct {
    int bh, resets;
    const char *badge, *cur, *next, *profit;
  } cases[] = {
      {0, 0, "ranking1", "Stage 0 - MAX", "Stage 1", "Profit + 100%"},
      {3, 1, "ranking2", "Stage 1 - MAX", "Stage 2", "Profit + 300%"},
      {4, 2, "ranking3", "Stage 2 - MAX", "Stage 3", "Profit + 700%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bh);
    RoadControl* r = AtTop(c.bh, c.resets);
    Click(r->node(), "UI/productLineUI/btnReset");
    ResetFloorWindow* w = ResetFloorWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    eng::Node* n = w->node();
    EXPECT_EQ(TextAt(n, "Root/BG/txtCurStage"), c.cur);
    EXPECT_EQ(TextAt(n, "Root/BG/BG/txtNextStage"), c.next);
    EXPECT_EQ(TextAt(n, "Root/BG/BG/txtProfit"), c.profit);
    EXPECT_EQ(Sprite(n, "Root/BG/BG/imgIcon"), c.badge);
    // It names the floor and what it earns now and right after the reset.
    EXPECT_EQ(TextAt(n, "Root/BG/curLabel"), Lang::Format("reset.floorNow", c.bh + 1));
    // The two figures differ in level as well as count: level 25 with the present resets, then
    // level 1 with one more. Floors count from 0 here, while the label above shows bh + 1.
    const CulMgr* cul = CulMgr::Instance();
    EXPECT_EQ(TextAt(n, "Root/BG/note"),
              Lang::Format("reset.income", AcNumMgr::ACNum(cul->GetSecondsProfit(c.bh, 25, c.resets, 1), false, 3),
                           AcNumMgr::ACNum(cul->GetSecondsProfit(c.bh, 1, c.resets + 1, 1), false, 3)));
    // Closing without paying must leave the count as it was.
    Click(n, "Root/BG/btnClose");
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(r->ReSet(), c.resets);
  }
}

TEST_F(ResetFloorWindowTest, TheResetIsPaidByAWatchedAd) {
  StartScreens();
  RoadControl* r = AtTop(0, 0);
  Click(r->node(), "UI/productLineUI/btnReset");
  ResetFloorWindow* w = ResetFloorWindow::Instance();

  rewarded->loaded = false;  // no ad ready: nothing happens, the window stays
  Click(w->node(), "Root/BG/Buttons/btnAD");
  EXPECT_EQ(rewarded->showRequests, 0);
  EXPECT_TRUE(w->hasOpen);

  rewarded->SucceedLoad();
  Click(w->node(), "Root/BG/Buttons/btnAD");
  EXPECT_EQ(AdManager::Instance()->AdName, "Prestige");
  // The tap has only asked for the ad; the floor keeps its level until the ad pays out.
  EXPECT_EQ(r->RoadLV(), 25);
  WatchRewarded();
  EXPECT_FALSE(w->hasOpen);
  EXPECT_EQ(r->RoadLV(), 1);
  EXPECT_EQ(r->ReSet(), 1);
  // The floor's fresh panel: level 1 with its first medal.
  EXPECT_EQ(TextAt(r->node(), "UI/productLineUI/level"), "Lv 1");
  EXPECT_TRUE(Shown(r->node(), "UI/productLineUI/level/IconMedal"));
  EXPECT_EQ(Sprite(r->node(), "UI/productLineUI/level/IconMedal"), "ranking1");
  EXPECT_FALSE(Shown(r->node(), "UI/productLineUI/btnReset"));
}

TEST_F(ResetFloorWindowTest, WithoutAFloorItKeepsItsTextsAndDoesNothing) {
  StartScreens();
  ResetFloorWindow::OpenThis();
  ResetFloorWindow* w = ResetFloorWindow::Instance();
  // The text is kept for comparison, because a null floor must leave the labels as they stand.
  std::string before = TextAt(w->node(), "Root/BG/txtCurStage");
  w->SetData(nullptr);
  Click(w->node(), "Root/BG/Buttons/btnAD");
  EXPECT_EQ(rewarded->showRequests, 0);
  EXPECT_EQ(TextAt(w->node(), "Root/BG/txtCurStage"), before);
}

}  // namespace
