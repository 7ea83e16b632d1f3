// The level-up button as a finger meets it at 540x960: the panel draws it small, and its reach
// (an invisible area round it) is at least 64 px each way on screen for the floor in view, and a
// tap that lands in the reach but off the drawn button buys the level.
#include <cmath>

#include "MainScreenFixture.h"
#include "base/LocalSave.h"
#include "battle/BackGroundMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/ui/UiInput.h"
#include "progression/CurrencyMgr.h"

namespace {

using fgtest::MainScreenTest;

class LevelButtonReachTest : public MainScreenTest {
 protected:
  static RoadControl* Floor(int bh) { return RoadMgr::Instance()->Current()->GetControl(bh); }
  void Layout() { eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f)); }
  eng::Rect OnScreen(RoadControl* r, const char* path) {
    eng::Rect rect;
    EXPECT_TRUE(eng::UiLayout::ScreenRect(r->node()->Find(path), rect)) << path;
    return rect;
  }
};

TEST_F(LevelButtonReachTest, TheFloorInViewHasAFingerWideReachThatBuysTheLevel) {
  for (int bh = 0; bh < 10; ++bh) LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, 1), 3);
  StartGame(9);
  StepFrames(3);
  Layout();
  for (int faced : {9, 5, 0}) {
    SCOPED_TRACE("facing floor " + std::to_string(faced));
    BackGroundMgr* view = BackGroundMgr::Instance();
    view->DragNow = static_cast<float>(faced) / 10.f;
    view->FrameView(0.f);
    view->RoadUIChange();
    StepFrames(1);
    Layout();
    RoadControl* r = Floor(faced);
    const eng::Rect drawn = OnScreen(r, "UI/productLineUI/btnUpgrade");
    const eng::Rect reach = OnScreen(r, "UI/productLineUI/btnUpgradeHit");
    EXPECT_GE(reach.width, 64.f);
    EXPECT_GE(reach.height, 64.f);
    EXPECT_LT(drawn.height, 64.f) << "the drawn button is the smaller one (else the reach is not needed)";
    EXPECT_EQ(reach.Intersect(drawn), drawn) << "the reach holds the button";

    // Below the drawn button, inside the reach: the level is bought.
    CurrencyMgr::Instance()->SetMoney(CulMgr::Instance()->GetRoadLvMoney(r->bh, r->RoadLV(), r->ReSet()));
    const int before = r->RoadLV();
    const eng::Vec2 tap(drawn.x + drawn.width * 0.5f, std::floor(drawn.yMax() + (reach.yMax() - drawn.yMax()) * 0.5f));
    ASSERT_GT(tap.y, drawn.yMax() + 4.f);
    eng::UiInput::For(scene.get())->InjectTap(tap);
    StepFrames(2);
    EXPECT_EQ(r->RoadLV(), before + 1);
  }
}

}  // namespace
