/*
 * Plays drags, floor unlocks, enemy escapes and world changes into a started game and checks where
 * the view, the camera holder and the escaping figures end up. Input arrives as Send messages, and
 * time is stepped before an angle is read, because the holder turns gradually. ScreenNow is the
 * committed offset in pixels and DragNow the share of the turn, and at rest the holder's angle is
 * -3.5 + 138.5 * DragNow. Tests share nothing but the singletons, which the fixture sets up again
 * for each one.
 */
#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "base/Send.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/BackGroundMgr.h"
#include "battle/CameraMgr.h"
#include "battle/EnemyView.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "progression/AutoRewardMgr.h"

namespace {

class BackGroundMgrTest : public fgtest::BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // The game is started before the view is fetched, since the tests read its buildings and dots
    // straight away.
    StartGame();
    view = BackGroundMgr::Instance();
  }
  // One drag from x0 to x1 (screen pixels), committed, with the holder's turn played out.
  void Drag(float x0, float x1) {
    Send::SendMsg(SendType::CtrlDown, eng::Vec2(x0, 300.f));
    Send::SendMsg(SendType::CtrlDrag, eng::Vec2(x1, 300.f));
    // The fixed update falls between the move and the release, while the pointer is still down.
    view->OnFixUpdate();
    Send::SendMsg(SendType::CtrlUp, eng::Vec2(x1, 300.f));
    StepSeconds(0.3f);
  }
  // Wrapped to the range around zero, so that the resting angle reads -3.5 and not 356.5.
  float HolderAngle() { return eng::WrapAngle180(CameraMgr::Instance()->F->localEulerAngles().y); }
  BackGroundMgr* view = nullptr;
};

TEST_F(BackGroundMgrTest, DragIsCappedByTheUnlockedFloors) {
  EXPECT_NEAR(HolderAngle(), -3.5f, 1e-3f);
  // No floor unlocked: the view cannot move.
  Drag(0.f, 540.f);
  EXPECT_FLOAT_EQ(view->DragNow, 0.f);
  EXPECT_NEAR(HolderAngle(), -3.5f, 1e-3f);

  UnlockFloors(4);
  ASSERT_EQ(RoadMgr::Instance()->RoadFLV(), 4);
  // Each drag continues from the committed offset; the pointer is clamped to the screen.
  Drag(0.f, 5000.f);
  EXPECT_FLOAT_EQ(view->ScreenNow, 540.f);
  Drag(0.f, 540.f);
  EXPECT_FLOAT_EQ(view->ScreenNow, 1080.f);
  // A third full drag would reach 1620 pixels, but with four floors the commit stops at half of
  // ScreenMax. The angle is then -3.5 + 138.5 * 0.5 = 65.75.
  Drag(0.f, 540.f);
  EXPECT_FLOAT_EQ(view->DragNow, 0.5f);
  EXPECT_FLOAT_EQ(view->ScreenNow, 0.5f * view->ScreenMax);
  EXPECT_NEAR(HolderAngle(), 65.75f, 1e-3f);

  // Dragging left past the start stops at 0 and commits 0 pixels.
  Drag(540.f, 0.f);
  Drag(540.f, 0.f);
  Drag(540.f, 0.f);
  EXPECT_FLOAT_EQ(view->DragNow, 0.f);
  EXPECT_FLOAT_EQ(view->ScreenNow, 0.f);
  EXPECT_NEAR(HolderAngle(), -3.5f, 1e-3f);
}

TEST_F(BackGroundMgrTest, NewFloorOfferAndJump) {
  auto& links = BattleLinks::interim();
  UnlockFloors(0);
  int before = links.newFloorOffers;
  Drag(0.f, 100.f);
  EXPECT_GT(links.newFloorOffers, before);
  EXPECT_FALSE(links.newFloorOffer);  // never with one floor

  UnlockFloors(3);
  Drag(0.f, 200.f);  // about 0.15 of the turn, below 0.25
  EXPECT_TRUE(links.newFloorOffer);
  Drag(0.f, 540.f);
  EXPECT_FALSE(links.newFloorOffer);

  Drag(540.f, 0.f);
  // The offset jumps at once, while the holder needs the stepped time to arrive at -3.5 + 55.4 =
  // 51.9 degrees.
  Send::SendMsg(SendType::CameraToLastLockFloor);
  EXPECT_FLOAT_EQ(view->DragNow, 0.4f);
  EXPECT_FLOAT_EQ(view->ScreenNow, 0.4f * view->ScreenMax);
  StepSeconds(0.6f);
  EXPECT_NEAR(HolderAngle(), -3.5f + 138.5f * 0.4f, 1e-3f);
}

TEST_F(BackGroundMgrTest, EscapedEnemyWalksTheFourLegsThenGoes) {
  struct Case {
    bool boost;
    float speed;
  };
  for (const Case c : {Case{false, 10.f}, Case{true, 20.f}}) {
    AutoRewardMgr::Instance()->SetBoostOpen(c.boost);
    eng::Node* from = scene->CreateNode("escapee");
    from->SetPosition(view->EndSum->TransformPoint(eng::Vec3(2.f, 0.f, 1.f)));
    view->AddEnemyEnd(from, 3);
    ASSERT_EQ(view->EnemyEnd.size(), 1u);
    EnemyView* figure = view->EnemyEnd[0];
    // The boost is flipped after the escape, so a figure that looked it up while walking would
    // arrive at the wrong time.
    AutoRewardMgr::Instance()->SetBoostOpen(!c.boost);  // only the boost at the escape counts
    // The path: the nearest point of each leg in turn.
    float length = 0.f;
    eng::Vec3 at = figure->node()->position();
    for (int leg = 1; leg <= 4; ++leg) {
      // Each leg is searched from the dot reached last, not from the start, so the order of the
      // legs decides the length.
      eng::Node* dot = view->GetClosestDot(leg, at);
      ASSERT_NE(dot, nullptr);
      length += eng::Distance(at, dot->position());
      at = dot->position();
    }
    float seconds = length / c.speed;
    // The arrival is bracketed: the figure is still listed 0.1 seconds before the computed time
    // and gone 0.1 seconds after it.
    StepSeconds(seconds - 0.1f);
    EXPECT_EQ(view->EnemyEnd.size(), 1u) << "speed " << c.speed;
    StepSeconds(0.2f);
    EXPECT_TRUE(view->EnemyEnd.empty()) << "speed " << c.speed;
    // The figure leaves the list by being switched off, not destroyed, which is why its pointer
    // can still be read here.
    EXPECT_FALSE(figure->node()->activeSelf());
    EXPECT_LT(eng::Distance(figure->node()->position(), at), 1e-3f);
  }
}

TEST_F(BackGroundMgrTest, ClosestPointTiesKeepTheFirst) {
  ASSERT_EQ(view->Dot1.size(), 2u);
  eng::Vec3 a = view->Dot1[0]->position();
  eng::Vec3 b = view->Dot1[1]->position();
  // Halfway between the dots both distances are equal, and the earlier dot wins. A leg outside 1
  // to 4 gives null.
  EXPECT_EQ(view->GetClosestDot(1, (a + b) * 0.5f), view->Dot1[0]);
  EXPECT_EQ(view->GetClosestDot(1, b), view->Dot1[1]);
  EXPECT_EQ(view->GetClosestDot(5, a), nullptr);
}

TEST_F(BackGroundMgrTest, WorldChangeShowsTheOtherBuildingAndItsPath) {
  ASSERT_EQ(view->BackGround.size(), 2u);
  EXPECT_TRUE(view->BackGround[0]->activeSelf());
  EXPECT_FALSE(view->BackGround[1]->activeSelf());
  eng::Node* from = scene->CreateNode("escapee");
  // This figure is still on its way when the world changes, so both its list entry and its tween
  // have to be dropped.
  view->AddEnemyEnd(from, 0);
  EXPECT_EQ(view->EnemyEnd.size(), 1u);
  LevelMgr::Instance()->GoToWorld(2);
  EXPECT_TRUE(view->EnemyEnd.empty());
  EXPECT_TRUE(view->EnemyTween.empty());
  EXPECT_FALSE(view->BackGround[0]->activeSelf());
  EXPECT_TRUE(view->BackGround[1]->activeSelf());
  EXPECT_TRUE(view->EndSum->IsChildOf(view->BackGround[1]));
  for (auto* dots : {&view->Dot1, &view->Dot2, &view->Dot3, &view->Dot4}) {
    ASSERT_EQ(dots->size(), 2u);
    for (eng::Node* d : *dots) EXPECT_TRUE(d->IsChildOf(view->BackGround[1]));
  }
  EXPECT_FLOAT_EQ(view->DragNow, 0.f);
  EXPECT_NEAR(HolderAngle(), -3.5f, 1e-3f);
  // Both buildings were made once and are reused.
  eng::Node* first = view->BackGround[0];
  LevelMgr::Instance()->GoToWorld(1);
  EXPECT_EQ(view->BackGround[0], first);
  EXPECT_EQ(view->BackGround.size(), 2u);
}

TEST_F(BackGroundMgrTest, OneTipAtATime) {
  eng::Node* father = scene->CreateNode("MainWindow");
  AutoTipGBMgr::TipAc(0, "没有钻石", father);
  eng::Node* first = AutoTipGBMgr::tip()[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Find("Text")->GetComponent<eng::Text>()->text(), "没有钻石");
  StepSeconds(0.5f);
  // The second tip is ignored while the first one shows, and it does not lengthen the first one's
  // stay: 0.5 + 0.6 = 1.1 seconds after the first call the slot is free again.
  AutoTipGBMgr::TipAc(0, "second", father);
  EXPECT_EQ(AutoTipGBMgr::tip()[0], first);
  EXPECT_EQ(first->Find("Text")->GetComponent<eng::Text>()->text(), "没有钻石");
  StepSeconds(0.6f);
  EXPECT_EQ(AutoTipGBMgr::tip()[0], nullptr);
  EXPECT_FALSE(first->activeSelf());
  AutoTipGBMgr::TipAc(0, father);
  EXPECT_NE(AutoTipGBMgr::tip()[0], nullptr);
}

}  // namespace
