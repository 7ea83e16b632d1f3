// The battle as the player sees it at 540x960: the camera brings the fight into view and the
// floor panels never hide a turret or the lane its enemies walk. Turrets (every box of the shown
// model) and lanes (the walk from the start to the end point, across the spawn band, an enemy
// tall) are projected to the screen and intersected with every floor panel.
// FG_SHOT_DIR=<folder> also writes a picture of each view.
#include <cstdlib>

#include "MainScreenFixture.h"
#include "base/LocalSave.h"
#include "battle/BackGroundMgr.h"
#include "battle/CameraMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBox.h"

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
  void StartTenFloors() {
    for (int bh = 0; bh < 10; ++bh) LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, 1), 25 - 2 * bh);
    StartGame(9);
    StepFrames(3);
  }
  // The view turned to face floor bh, as a drag leaves it.
  void Face(int bh) {
    BackGroundMgr* view = BackGroundMgr::Instance();
    view->DragNow = static_cast<float>(bh) / 10.f;
    view->FrameView(0.f);
    view->RoadUIChange();
    StepFrames(1);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  }
  static RoadControl* Floor(int bh) { return RoadMgr::Instance()->roadMsgSums.at(0).GetControl(bh); }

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
  // The panels shown now, with the floor they belong to.
  static std::vector<std::pair<std::string, eng::Rect>> Panels() {
    std::vector<std::pair<std::string, eng::Rect>> out;
    for (int bh = 0; bh < 10; ++bh) {
      for (const char* path : {"UI/productLineUI", "LockUI/FactoryUI"}) {
        eng::Node* p = Floor(bh)->node()->Find(path);
        eng::Rect r;
        if (!p || !p->activeInHierarchy() || !eng::UiLayout::ScreenRect(p, r)) continue;
        r = r.Intersect(kBattle);
        if (Visible(r)) out.push_back({"floor " + std::to_string(bh) + " " + path, r});
      }
    }
    return out;
  }
  void SaveShot(const std::string& name) {
    const char* dir = std::getenv("FG_SHOT_DIR");
    if (!dir || !*dir) return;
    eng::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.ok());
    target.Render(*scene);
    EXPECT_TRUE(target.SavePng(std::string(dir) + "/" + name));
  }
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

TEST_F(BattleViewLayoutTest, WithTenFloorsOpenNoPanelCoversATurretOrALane) {
  StartTenFloors();
  for (int faced = 0; faced < 10; ++faced) {
    Face(faced);
    SCOPED_TRACE("facing floor " + std::to_string(faced));
    if (faced == 9) SaveShot("battle_facing_9.png");
    auto panels = Panels();
    // The faced floor's own panel is on screen whole, with its button clear of the screen's
    // buttons.
    eng::Rect own;
    ASSERT_TRUE(eng::UiLayout::ScreenRect(Floor(faced)->node()->Find("UI/productLineUI"), own));
    EXPECT_EQ(own.Intersect(kBattle), own);
    for (int bh = std::max(0, faced - 1); bh <= std::min(9, faced + 1); ++bh) {
      RoadControl* r = Floor(bh);
      std::vector<std::pair<std::string, eng::Rect>> fought = {{"lane", Lane(r)}};
      for (const eng::Rect& t : Turret(r)) fought.push_back({"turret", t});
      ASSERT_GE(fought.size(), 2u) << "floor " << bh << " shows its turret";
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

}  // namespace
