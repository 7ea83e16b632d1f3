// The guided start: a pointer and one line for the first steps, shown once. The step reached is
// saved, so a restart goes on from it; Skip ends it for good; a save from before the guide has
// none.
#include <gtest/gtest.h>

#include "FloorScreensFixture.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/LocalSave.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "engine/prefs/Prefs.h"
#include "progression/CurrencyMgr.h"
#include "battle/Afford.h"
#include "ui/screens/GuideProxy.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/NewFloorWindow.h"

namespace {

using Step = GuideProxy::Step;

class GuideTest : public fgtest::FloorScreensTest {
 protected:
  GuideProxy* Guide() { return MainWindow::Instance()->guideProxy.get(); }
  eng::Node* GuideNode() { return MainWindow::Instance()->node()->Find("Root/Guide"); }
  bool GuideShown() { return GuideNode()->activeInHierarchy(); }
  std::string Line() { return TextAt(GuideNode(), "Line/Text"); }
  eng::Node* Pointed() {
    eng::Node* p = GuideNode()->Find("Pointer");
    return p->activeInHierarchy() ? Guide()->Target() : nullptr;
  }
  int Stored() { return LocalSave::GetInt(GuideProxy::GUIDE_STEP, -1); }
  eng::Node* Collect() { return MainWindow::Instance()->node()->Find("Root/Bottom/btnCollect"); }
};

TEST_F(GuideTest, LeadsThroughTheFirstStepsOnceAndGoesOnAfterARestart) {
  StartScreens();
  Frames(2);
  ASSERT_TRUE(GuideShown());
  EXPECT_EQ(Line(), Lang::Get("start.freeFloor"));
  EXPECT_EQ(Pointed(), Floor(0)->node()->Find("LockUI/FactoryUI/Lock/btnUpgrade"));

  // The new-floor notice covers the screen: the guide waits behind it.
  Click(Floor(0)->node(), "LockUI/FactoryUI/Lock/btnUpgrade");
  Frames(1);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(Stored(), static_cast<int>(Step::Collect));
  NewFloorWindow::CloseThis();
  CurrencyMgr::Instance()->SetTempMoney(0.0);
  Frames(1);
  EXPECT_EQ(Line(), Lang::Get("start.earning"));
  EXPECT_EQ(Pointed(), nullptr);
  // Less than the first level costs, so that the level-up step first names its price.
  CurrencyMgr::Instance()->SetTempMoney(CulMgr::Instance()->GetRoadLvMoney(0, 1, 0) / 2);
  Frames(1);
  EXPECT_EQ(Line(), Lang::Get("start.collect"));
  EXPECT_EQ(Pointed(), Collect());

  // The process ends here; the next start goes on from the same step.
  RestartScreens();
  Frames(2);
  ASSERT_TRUE(GuideShown());
  EXPECT_EQ(Guide()->step, Step::Collect);
  EXPECT_EQ(Pointed(), Collect());

  CurrencyMgr::Instance()->MoneyTempToTrue();
  Frames(1);
  EXPECT_EQ(Stored(), static_cast<int>(Step::LevelUp));
  const double price = CulMgr::Instance()->GetRoadLvMoney(0, 1, 0);
  ASSERT_LT(CurrencyMgr::Instance()->Money(), price);
  EXPECT_EQ(Line(), Lang::Format("start.levelUpFor", AcNumMgr::ACNum(price, false, 3)));
  CurrencyMgr::Instance()->SetMoney(price);
  Frames(1);
  EXPECT_EQ(Line(), Lang::Get("start.levelUp"));
  eng::Node* levelUp = Floor(0)->node()->Find("UI/productLineUI/btnUpgrade");
  EXPECT_EQ(Pointed(), levelUp);
  Click(Floor(0)->node(), "UI/productLineUI/btnUpgrade");
  Frames(1);

  // The next goal: floor 2's price, and how long it takes at today's income.
  EXPECT_EQ(Stored(), static_cast<int>(Step::NextGoal));
  EXPECT_NE(Line().find(AcNumMgr::ACNum(CulMgr::Instance()->GetRoadUnLockMoney(1), false, 3)), std::string::npos)
      << Line();
  const std::string when = Afford::TimeToAfford(CulMgr::Instance()->GetRoadUnLockMoney(1));
  ASSERT_FALSE(when.empty());
  EXPECT_NE(Line().find(when), std::string::npos) << Line();
  EXPECT_EQ(Pointed(), Floor(1)->node()->Find("LockUI/FactoryUI"));
  StepSeconds(GuideProxy::kGoalSeconds + 0.5f);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(Stored(), static_cast<int>(Step::Done));

  RestartScreens();
  Frames(3);
  EXPECT_FALSE(GuideShown());
}

TEST_F(GuideTest, SkipEndsItForGoodAndAnOlderSaveNeverSeesIt) {
  StartScreens();
  Frames(2);
  ASSERT_TRUE(GuideShown());
  Click(GuideNode(), "Line/btnSkip");
  Frames(1);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(Stored(), static_cast<int>(Step::Done));
  RestartScreens();
  Frames(2);
  EXPECT_FALSE(GuideShown());

  // A player from before the guide (floors open, no step saved) is past the first steps.
  eng::Prefs::DeleteKey(GuideProxy::GUIDE_STEP);
  LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", 1), 2);
  EXPECT_EQ(GuideProxy::Stored(), Step::Done);
  LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", 1), -1);
  EXPECT_EQ(GuideProxy::Stored(), Step::TapFreeFloor);
}

}  // namespace
