// The floor panel's buttons as a finger meets them at 540x960: the panel draws them small, and
// each has a reach (an invisible area round it) at least 64 px each way on screen for the floor in
// view; a tap that lands in the reach but off the drawn button does what the button does.
#include <cmath>

#include "MainScreenFixture.h"
#include "base/LocalSave.h"
#include "battle/BackGroundMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/ui/UiInput.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"

namespace {

using fgtest::MainScreenTest;

class LevelButtonReachTest : public MainScreenTest {
 protected:
  static RoadControl* Floor(int bh) { return RoadMgr::Instance()->Current()->GetControl(bh); }
  void Layout() { eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f)); }
  eng::Rect OnScreen(RoadControl* r, const std::string& path) {
    eng::Rect rect;
    EXPECT_TRUE(eng::UiLayout::ScreenRect(r->node()->Find("UI/productLineUI/" + path), rect)) << path;
    return rect;
  }
};

TEST_F(LevelButtonReachTest, TheFloorInViewHasFingerWideReachesThatDoWhatTheirButtonsDo) {
  // Floors at level 3 offer a level-up; floors 3 and 7 at level 25 offer their reset.
  for (int bh = 0; bh < 10; ++bh)
    LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, 1), bh == 3 || bh == 7 ? 25 : 3);
  StartGame(9);
  StepFrames(3);
  Layout();
  for (int faced : {9, 7, 5, 3, 0}) {
    SCOPED_TRACE("facing floor " + std::to_string(faced));
    BackGroundMgr* view = BackGroundMgr::Instance();
    view->DragNow = static_cast<float>(faced) / 10.f;
    view->FrameView(0.f);
    view->RoadUIChange();
    StepFrames(1);
    Layout();
    RoadControl* r = Floor(faced);
    const bool reset = r->RoadLV() >= 25;
    const std::string button = reset ? "btnReset" : "btnUpgrade";
    const eng::Rect drawn = OnScreen(r, button);
    const eng::Rect reach = OnScreen(r, button + "Hit");
    EXPECT_GE(reach.width, 64.f);
    EXPECT_GE(reach.height, 64.f);
    EXPECT_LT(drawn.height, 64.f) << "the drawn button is the smaller one (else the reach is not needed)";
    EXPECT_EQ(reach.Intersect(drawn), drawn) << "the reach holds the button";

    // The main screen presses every button under a tap: wherever the finger lands on the drawn
    // button or its reach, exactly one of the two is under it.
    const eng::Vec2 onButton = drawn.center();
    const eng::Vec2 belowButton(onButton.x, std::floor(drawn.yMax() + (reach.yMax() - drawn.yMax()) * 0.5f));
    ASSERT_GT(belowButton.y, drawn.yMax() + 4.f);
    for (const eng::Vec2& at : {onButton, belowButton, eng::Vec2(drawn.x + 2.f, drawn.y + 2.f)}) {
      int buttons = 0;
      for (const eng::RaycastHit& hit : input->RaycastAll(at))
        if (eng::Node* n = hit.gameObject(); n && n->GetComponent<eng::Button>()) ++buttons;
      EXPECT_EQ(buttons, 1) << "at " << at.x << "," << at.y;
    }

    // On the drawn button, then below it inside the reach: each tap one level, with money for more.
    for (const eng::Vec2& tap : {onButton, belowButton}) {
      CulMgr* prices = CulMgr::Instance();
      CurrencyMgr::Instance()->SetMoney(prices->GetRoadLvMoney(r->bh, r->RoadLV(), r->ReSet()) +
                                        prices->GetRoadLvMoney(r->bh, r->RoadLV() + 1, r->ReSet()));
      const int before = r->RoadLV();
      input->InjectTap(tap);
      StepFrames(2);
      if (reset) {
        EXPECT_TRUE(WindowMgr::Instance()->IsOpen("ResetFloorWindow"));
        WindowMgr::Instance()->CloseWindow("ResetFloorWindow");
        StepFrames(30);
      } else {
        EXPECT_EQ(r->RoadLV(), before + 1) << "tap at " << tap.x << "," << tap.y;
      }
    }
  }
}

}  // namespace
