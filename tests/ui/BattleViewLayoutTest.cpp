// The battle as the player sees it at 540x960: the camera brings the fight into view and the
// floor panels never hide a turret or the lane its enemies walk. Turrets (every box of the shown
// model) and lanes (the walk from the start to the end point, across the spawn band, an enemy
// tall) are projected to the screen and intersected with every floor panel.
// FG_SHOT_DIR=<folder> also writes a picture of each view.
#include "MainScreenFixture.h"
#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "battle/BackGroundMgr.h"
#include "battle/CameraMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"
#include "support/Shots.h"

namespace {

using fgtest::MainScreenTest;

// The battle's part of the screen: below the money bar, above the bottom bar (y down, pixels).
constexpr eng::Rect kBattle(0.f, 72.f, 540.f, 840.f - 72.f);
// The tallest enemy (a boss with a helmet) stands this high over its floor, in floor units.
constexpr float kEnemyTall = 6.5f;

bool Project(const eng::Vec3& world, eng::Vec2& out) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return false;
  eng::Vec3 s = cam->WorldToScreenPoint(world, eng::Vec2(540.f, 960.f));
  if (s.z <= 0.f) return false;
  out = eng::Vec2(s.x, s.y);
  return true;
}

// The screen rectangle of a box given in a node's local frame, clipped to the battle area.
eng::Rect ScreenOfBox(const eng::Node* n, eng::Vec3 mn, eng::Vec3 mx) {
  eng::Mat4 m = n->LocalToWorldMatrix();
  eng::Vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    eng::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    eng::Vec2 s;
    if (!Project(eng::Vec3(m * eng::Vec4(c, 1.f)), s)) return eng::Rect();
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return eng::Rect::MinMax(lo, hi).Intersect(kBattle);
}

bool Visible(const eng::Rect& r) { return r.width > 1.f && r.height > 1.f; }

class BattleViewLayoutTest : public MainScreenTest {
 protected:
  // Every floor of the world open, the lowest at level 25 down to level 7 at the top (or only the
  // lowest `open` of them, the next one for sale).
  void StartTenFloors(int world = 1, int open = 10) {
    for (int bh = 0; bh < open; ++bh) LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, world), 25 - 2 * bh);
    LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", world), open - 1);
    LocalSave::SetInt("GAMELV", world);
    StartGame(-1);
    StepFrames(3);
    // The renderer lays the screen out every frame; the panels take their places from it.
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    StepFrames(1);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  }
  // The view turned to face floor bh, as a drag leaves it, and left there a little over the half
  // second in which the panels look at the screen again (the waits under them come and go).
  void Face(float bh) {
    BackGroundMgr* view = BackGroundMgr::Instance();
    view->DragNow = bh / 10.f;
    view->FrameView(0.f);
    view->RoadUIChange();
    StepFrames(1);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    StepSeconds(0.55f);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  }
  static RoadControl* Floor(int bh) { return RoadMgr::Instance()->Current()->GetControl(bh); }

  // Every box of the turret model the floor shows.
  static std::vector<eng::Rect> Turret(RoadControl* r) {
    std::vector<eng::Rect> out;
    r->WeaponF->Visit([&](eng::Node& n) {
      if (!n.activeInHierarchy()) return;
      if (auto* box = n.GetComponent<eng::MeshBox>()) {
        eng::Rect s = ScreenOfBox(&n, box->center - box->size * 0.5f, box->center + box->size * 0.5f);
        if (Visible(s)) out.push_back(s);
      }
    });
    return out;
  }
  // Where the floor's enemies walk: start to end point, across the spawn band, an enemy tall.
  static eng::Rect Lane(RoadControl* r) {
    eng::Node* floor = r->node();
    eng::Vec3 a = floor->InverseTransformPoint(r->EnemyStartPos->position());
    eng::Vec3 b = floor->InverseTransformPoint(r->EnemyEndPos->position());
    float band = r->StartPosOffset * r->EnemyStartPos->parent()->lossyScale().x;
    return ScreenOfBox(floor, eng::Vec3(std::min(a.x, b.x), 0.f, -band),
                       eng::Vec3(std::max(a.x, b.x), kEnemyTall, band));
  }
  // The panels shown now and at least partly on screen, with the floor they belong to: each the
  // box of everything it draws (a label with no text and a see-through reach draw nothing).
  static std::vector<std::pair<std::string, eng::Rect>> Panels() {
    std::vector<std::pair<std::string, eng::Rect>> out;
    const eng::Rect screen(0.f, 0.f, 540.f, 960.f);
    for (int bh = 0; bh < 10; ++bh) {
      for (const char* path : {"UI/productLineUI", "LockUI/FactoryUI"}) {
        eng::Node* p = Floor(bh)->node()->Find(path);
        if (!p || !p->activeInHierarchy()) continue;
        eng::Vec2 lo(1e30f), hi(-1e30f);
        for (eng::Graphic* g : p->GetComponentsInChildren<eng::Graphic>()) {
          auto* label = dynamic_cast<eng::Text*>(g);
          eng::Rect r;
          if ((label && label->text().empty()) || g->alpha() <= 0.f || !eng::UiLayout::ScreenRect(g->node(), r))
            continue;
          lo = glm::min(lo, r.min());
          hi = glm::max(hi, r.max());
        }
        eng::Rect r = eng::Rect::MinMax(lo, hi);
        if (Visible(r.Intersect(screen))) out.push_back({"floor " + std::to_string(bh) + " " + path, r});
      }
    }
    return out;
  }
  // The buttons of the main screen and the money bar on screen (the flying pick-up crosses the
  // whole battle on purpose and is left out).
  std::vector<std::pair<std::string, eng::Rect>> ScreenButtons() const {
    std::vector<std::pair<std::string, eng::Rect>> out;
    for (eng::Node* window : {main->node(), top->node()})
      for (eng::Button* b : window->GetComponentsInChildren<eng::Button>()) {
        eng::Rect r;
        if (b->node()->Path().find("FlyReward") != std::string::npos) continue;
        if (eng::UiLayout::ScreenRect(b->node(), r) && Visible(r)) out.push_back({b->node()->Path(), r});
      }
    return out;
  }
  void SaveShot(const std::string& name) { fgtest::SaveShot(*scene, name); }
};

TEST_F(BattleViewLayoutTest, AWorldOpensOnItsNewestFloorWithTheFightInView) {
  StartTenFloors();
  EXPECT_FLOAT_EQ(BackGroundMgr::Instance()->DragNow, 0.9f);
  EXPECT_FLOAT_EQ(BackGroundMgr::Instance()->ScreenNow, 0.9f * BackGroundMgr::Instance()->ScreenMax);
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  SaveShot("battle_ten_floors.png");
  // The newest floor's lane is on screen almost whole, and an enemy on it is big enough to see.
  RoadControl* newest = Floor(9);
  eng::Rect lane = Lane(newest);
  EXPECT_GT(lane.width, 0.9f * 540.f * 0.5f);
  eng::Vec2 feet, head;
  eng::Vec3 at = newest->EnemyStartPos->position() * 0.5f + newest->EnemyEndPos->position() * 0.5f;
  ASSERT_TRUE(Project(at, feet));
  ASSERT_TRUE(Project(at + eng::Vec3(0.f, 5.f, 0.f), head));
  EXPECT_GE(feet.y - head.y, 20.f) << "an enemy stands at least 20 px tall";
}

// A headless run draws nothing until it takes a picture: the panels still fit the screen as it
// will be drawn, from the first frames on.
TEST_F(BattleViewLayoutTest, PanelsFitTheScreenBeforeAnythingHasDrawnIt) {
  for (int bh = 0; bh < 10; ++bh) LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, 1), 25 - 2 * bh);
  StartGame(9);
  StepFrames(3);
  EXPECT_TRUE(Shown(Floor(9)->node()->Find("UI/productLineUI"))) << "the faced floor's panel";
  EXPECT_FALSE(Shown(Floor(0)->node()->Find("UI/productLineUI"))) << "the panel of the floor nine below";
}

// A floor bought from its lock panel: the view turns to it (the camera stood on the floor below,
// where the new floor's panel has no room beside its lane), and its level panel shows whole.
TEST_F(BattleViewLayoutTest, ABoughtFloorTurnsTheViewToItAndShowsItsPanel) {
  StartTenFloors(1, 1);
  for (int bh = 1; bh <= 4; ++bh) {
    SCOPED_TRACE("buying floor " + std::to_string(bh));
    CurrencyMgr::Instance()->SetMoney(CulMgr::Instance()->GetRoadUnLockMoney(bh));
    Tap(Floor(bh)->node()->Find("LockUI/FactoryUI/Lock/btnUpgrade"));
    ASSERT_EQ(RoadMgr::Instance()->RoadFLV(), bh);
    ASSERT_TRUE(WindowMgr::Instance()->IsOpen("NewFloorWindow"));
    WindowMgr::Instance()->CloseWindow("NewFloorWindow");
    for (int i = 0; i < 40; ++i) {
      StepFrames(1);
      eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    }
    EXPECT_FLOAT_EQ(BackGroundMgr::Instance()->DragNow, bh / 10.f);
    eng::Node* panel = Floor(bh)->node()->Find("UI/productLineUI");
    eng::Rect rect;
    ASSERT_TRUE(Shown(panel) && eng::UiLayout::ScreenRect(panel, rect)) << "the new floor's level panel";
    EXPECT_EQ(rect.Intersect(kBattle), rect);
  }
}

// The timers of the left column come and go while the view stands still: a panel they would
// cover makes way within half a second, and takes its place again when they have gone.
TEST_F(BattleViewLayoutTest, APanelMakesWayForTimersThatAppearOverIt) {
  StartTenFloors();
  eng::Node* panel = Floor(9)->node()->Find("UI/productLineUI");
  ASSERT_TRUE(Shown(panel));
  eng::Rect before;
  ASSERT_TRUE(eng::UiLayout::ScreenRect(panel, before));
  Send::SendMsg(SendType::OpenAutoCollect);
  Send::SendMsg(SendType::OpenBoost);
  Send::SendMsg(SendType::OpenDoubleIncome, 3600.0);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      StepFrames(1);
      eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    }
  };
  frames(40);
  std::vector<eng::Rect> timers;
  for (const auto& c : MainNode("Root/Top/LeftPanel/TimeProgress")->children()) {
    eng::Rect r;
    if (Shown(c.get()) && eng::UiLayout::ScreenRect(c.get(), r)) timers.push_back(r);
  }
  ASSERT_EQ(timers.size(), 3u);
  bool wasUnder = false;
  for (const eng::Rect& t : timers) wasUnder |= Visible(t.Intersect(before));
  ASSERT_TRUE(wasUnder) << "a timer appears where the panel stood";
  for (const auto& [name, rect] : Panels())
    for (const eng::Rect& t : timers) EXPECT_FALSE(Visible(rect.Intersect(t))) << name << " under a timer";
  // The timers run out (their manager says so on the bus): the panel is back at its own place.
  Send::SendMsg(SendType::AutoCollectOpen, false);
  Send::SendMsg(SendType::SpeedBoostOpen, false);
  Send::SendMsg(SendType::DoubleIncomeOpen, false);
  frames(40);
  for (const auto& c : MainNode("Root/Top/LeftPanel/TimeProgress")->children()) EXPECT_FALSE(Shown(c.get()));
  EXPECT_TRUE(Shown(panel));
  eng::Rect after;
  ASSERT_TRUE(eng::UiLayout::ScreenRect(panel, after));
  EXPECT_EQ(after, before);
}

// Every view a drag can leave, floor by floor and half-way between two: no panel on screen covers
// a turret or a lane of any open floor, every panel on screen lies whole inside the battle area and
// none lies under a button of the main screen or the money bar, and they keep still while the view
// does. Both worlds with every floor open,
// and buildings still growing (in world 1 the sixth floor waits for a building permit).
struct Building {
  int world;
  int open;
};

class BattleViewEveryWorldTest : public BattleViewLayoutTest, public ::testing::WithParamInterface<Building> {};

TEST_P(BattleViewEveryWorldTest, NoPanelCoversATurretALaneOrAButton) {
  const Building b = GetParam();
  StartTenFloors(b.world, b.open);
  ASSERT_EQ(CurrentWorld::GameLv(), b.world);
  const int highest = std::min(b.open, 9);  // a drag reaches the floor for sale
  for (int step = 0; step <= 2 * highest; ++step) {
    const float faced = static_cast<float>(step) / 2.f;
    Face(faced);
    SCOPED_TRACE("facing floor " + std::to_string(step / 2) + (step % 2 ? ".5" : ""));
    if (step % 6 == 0)
      SaveShot("battle_world" + std::to_string(b.world) + "_open" + std::to_string(b.open) + "_facing_" +
               std::to_string(step / 2) + ".png");
    auto panels = Panels();
    if (step % 2 == 0) {
      // The faced floor's own panel is on screen whole.
      eng::Node* own = Floor(step / 2)->node()->Find(step / 2 < b.open ? "UI/productLineUI" : "LockUI/FactoryUI");
      eng::Rect rect;
      ASSERT_TRUE(Shown(own) && eng::UiLayout::ScreenRect(own, rect)) << "the faced floor's panel is shown";
      EXPECT_EQ(rect.Intersect(kBattle), rect);
    }
    for (const auto& [panel, prect] : panels) {
      EXPECT_EQ(prect.Intersect(kBattle), prect) << panel << " runs off the battle area";
      for (const auto& [button, brect] : ScreenButtons())
        EXPECT_FALSE(Visible(prect.Intersect(brect))) << panel << " lies under " << button;
    }
    // While the view stands still the panels stay put (a second more, two fittings of them).
    StepSeconds(1.05f);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    EXPECT_EQ(Panels(), panels) << "the panels moved or blinked while the view stood still";
    for (int bh = 0; bh < b.open; ++bh) {
      RoadControl* r = Floor(bh);
      std::vector<std::pair<std::string, eng::Rect>> fought = {{"lane", Lane(r)}};
      for (const eng::Rect& t : Turret(r)) fought.push_back({"turret", t});
      for (const auto& [what, rect] : fought) {
        if (!Visible(rect)) continue;
        for (const auto& [panel, prect] : panels) {
          eng::Rect o = prect.Intersect(rect);
          EXPECT_FALSE(Visible(o)) << panel << " covers the " << what << " of floor " << bh << " (" << o.x << "," << o.y
                                   << " " << o.width << "x" << o.height << ")";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Buildings, BattleViewEveryWorldTest,
                         ::testing::Values(Building{1, 10}, Building{2, 10}, Building{1, 5}, Building{1, 2},
                                           Building{2, 4}),
                         [](const ::testing::TestParamInfo<Building>& p) {
                           return "world" + std::to_string(p.param.world) + "_open" + std::to_string(p.param.open);
                         });

}  // namespace
