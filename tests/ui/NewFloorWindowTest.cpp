// The new-floor notice: opened by the floor just bought, the enemy of that floor on the world's
// stage, the top bar hidden meanwhile, an interstitial after every floor but the first.
#include <gtest/gtest.h>

#include <algorithm>

#include "FloorScreensFixture.h"
#include "base/CurrentWorld.h"
#include "battle/EnemyControl.h"
#include "battle/EnemyView.h"
#include "battle/RoadLockUI.h"
#include "flow/LevelMgr.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/TopDataWindow.h"

namespace {

class NewFloorWindowTest : public fgtest::FloorScreensTest {
 protected:
  // The parts the stage shows, and those floor bh's enemy is made of in the current world.
  static std::vector<std::string> ShownParts(const EnemyView* v) {
    std::vector<std::string> on;
    for (eng::Node* part : v->Weapons)
      if (part && part->activeSelf()) on.push_back(part->name());
    std::sort(on.begin(), on.end());
    return on;
  }
  static std::vector<std::string> PartsOf(const EnemyView* v, int bh) {
    std::vector<std::string> out;
    for (int p : EnemyModel::For(bh, CurrentWorld::GameLv()).parts)
      if (p >= 0 && static_cast<size_t>(p) < v->Weapons.size() && v->Weapons[p]) out.push_back(v->Weapons[p]->name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(NewFloorWindowTest, TheFreeFirstFloorOpensTheNoticeWithoutAnInterstitial) {
  StartScreens();
  RoadControl* floor0 = Floor(0);
  ASSERT_EQ(floor0->lockCdt, LockCdt::Lock);
  ASSERT_TRUE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  EXPECT_EQ(TextAt(floor0->node(), "LockUI/FactoryUI/Lock/btnUpgrade/Text"), "免费");

  Click(floor0->node(), "LockUI/FactoryUI/Lock/btnUpgrade");
  EXPECT_EQ(floor0->lockCdt, LockCdt::UnLock);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 0.0);
  NewFloorWindow* w = NewFloorWindow::Instance();
  EXPECT_TRUE(w->hasOpen);
  EXPECT_EQ(w->bh, 0);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  // The current world's stage, with floor 0's enemy.
  EXPECT_TRUE(w->enemyShow[0]->activeSelf());
  EXPECT_FALSE(w->enemyShow[1]->activeSelf());
  EXPECT_EQ(ShownParts(w->enemyView), PartsOf(w->enemyView, 0));
  EXPECT_FALSE(ShownParts(w->enemyView).empty());

  StepSeconds(0.5f);  // the opening animation
  Click(w->node(), "Root/btnOK");
  EXPECT_FALSE(w->hasOpen);
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  EXPECT_EQ(inter->showRequests, 0);
}

TEST_F(NewFloorWindowTest, LaterFloorsAskForAnInterstitialAndShowTheirOwnEnemy) {
  StartScreens();
  UnlockTo(2);
  CurrencyMgr::Instance()->SetMoney(1e30);
  RoadControl* floor3 = Floor(3);
  Click(floor3->node(), "LockUI/FactoryUI/Lock/btnUpgrade");
  NewFloorWindow* w = NewFloorWindow::Instance();
  ASSERT_TRUE(w->hasOpen);
  EXPECT_EQ(w->bh, 3);
  EXPECT_EQ(ShownParts(w->enemyView), PartsOf(w->enemyView, 3));
  EXPECT_NE(PartsOf(w->enemyView, 3), PartsOf(w->enemyView, 0));
  Click(w->node(), "Root/btnOK");
  EXPECT_FALSE(w->hasOpen);
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  // Asked for while the notice was up; shown on the next frame, once it has gone.
  EXPECT_EQ(inter->showRequests, 0);
  StepFrames(1);
  EXPECT_EQ(inter->showRequests, 1);

  // The ad service paces them: a second one within its interval is skipped.
  Click(Floor(4)->node(), "LockUI/FactoryUI/Lock/btnUpgrade");
  inter->SucceedLoad();
  Click(w->node(), "Root/btnOK");
  StepFrames(1);
  EXPECT_EQ(inter->showRequests, 1);
  EXPECT_TRUE(log->ContainsPart("Skip Inter!"));
}

TEST_F(NewFloorWindowTest, ClosedAnyOtherWayTheTopBarStillComesBack) {
  StartScreens();
  UnlockTo(-1);
  NewFloorWindow::OpenThis(0);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  WindowMgr::Instance()->CloseWindow("NewFloorWindow");  // the back key closes the newest window so
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
}

TEST_F(NewFloorWindowTest, TheStageFollowsTheWorld) {
  StartScreens();
  LevelMgr::Instance()->GoToWorld(2);
  NewFloorWindow* w = NewFloorWindow::Instance();
  EXPECT_FALSE(w->enemyShow[0]->activeSelf());
  EXPECT_TRUE(w->enemyShow[1]->activeSelf());
  EXPECT_EQ(w->enemyView, w->enemyShow[1]->GetComponent<EnemyView>());
}

}  // namespace
