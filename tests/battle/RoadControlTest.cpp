/*
 * Checks one floor of the battle through its real parts: enemies spawn on a timer, the turret
 * picks a target, payouts become money and floating labels, and levels, threat and resets are
 * written to saved values. The fixture starts the game before each test, so floor 0 begins as the
 * lock floor, and tests that need it unlocked call Show first. Time moves through StepFrames and
 * StepSeconds, while other tests call the floor's methods directly so that no clock is involved.
 * The last tests cover the floor's panel, and they change global BattleLinks state that they must
 * put back before ending.
 */
#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "base/AcNumMgr.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/CameraMgr.h"
#include "battle/EnemyControl.h"
#include "battle/FlyMoney.h"
#include "battle/FlyMoneyMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "engine/core/Node.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"

namespace {

class RoadControlTest : public fgtest::BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    StartGame();
  }
  // Spawns one enemy on the floor and puts it at a local X of the lane, without walking.
  EnemyControl* Place(RoadControl* road, float x, float y = 0.f) {
    // The new enemy is taken from the back of enemyControls, so nothing else may spawn between
    // these two lines.
    road->GetOneEnemyDot();
    EnemyControl* e = road->enemyControls.back();
    e->node()->SetLocalPosition(eng::Vec3(x, y, 0.f));
    return e;
  }
};

TEST_F(RoadControlTest, FirstFrameSpawnsAndTheLimitWaitsAFullInterval) {
  RoadControl* road = Floor(0);
  ASSERT_EQ(road->lockCdt, LockCdt::Lock);  // the lock floor fights behind its door
  StepFrames(1);
  ASSERT_EQ(road->enemyControls.size(), 1u);
  float interval = road->maxTime;
  EXPECT_FLOAT_EQ(interval, cul()->GetCreateTime(1, 0));
  StepSeconds(interval + 0.05f);
  ASSERT_EQ(road->enemyControls.size(), 2u);  // level 1 holds two
  StepSeconds(interval + 0.05f);
  EXPECT_EQ(road->enemyControls.size(), 2u);  // the attempt at the limit is skipped
  // A kill makes room, but the next attempt comes a full interval after the skipped one.
  road->enemyControls.front()->DirectAttrack(1 << 20, false);
  // The list shrinks at once, without a frame in between, so the floor has room before the clock
  // moves again.
  EXPECT_EQ(road->enemyControls.size(), 1u);
  StepSeconds(interval * 0.5f);
  EXPECT_EQ(road->enemyControls.size(), 1u);
  StepSeconds(interval * 0.5f + 0.05f);
  EXPECT_EQ(road->enemyControls.size(), 2u);
}

TEST_F(RoadControlTest, SpawnPlacesOnTheLaneAndRollsBossesAndRunners) {
  RoadControl* road = Floor(0);
  CulMgr* c = cul();
  // The two chances run in opposite directions: 1 makes the health roll succeed, while 0 makes the
  // speed roll succeed. The second half swaps both values and gets a plain enemy of speed 1.
  c->DoubleHealthPro = 1.f;  // every roll is a boss
  c->DoubleSpeedPro = 0.f;   // and a runner
  road->GetOneEnemyDot();
  EnemyControl* e = road->enemyControls.back();
  // The factor 4 is the boss's share alone: the same GetEnemyHealth call without it gives the
  // plain enemy's health further down.
  EXPECT_EQ(e->health, 4 * c->GetEnemyHealth(1, false, static_cast<float>(road->ThreatLevel())));
  EXPECT_FLOAT_EQ(e->Initspeed, 2.f);
  EXPECT_GT(e->node()->localScale().x, 1.f);  // a boss stands larger
  EXPECT_EQ(e->node()->parent(), road->EnemyDotF);
  eng::Vec3 p = e->node()->localPosition();
  EXPECT_FLOAT_EQ(p.x, road->EnemyStartPos->localPosition().x);
  EXPECT_FLOAT_EQ(p.y, e->InitY);
  // InitY differs from spawn to spawn, so the test checks that the node stands at it and that it
  // stays within StartPosOffset to either side.
  EXPECT_LE(std::abs(e->InitY), road->StartPosOffset);
  EXPECT_EQ(e->enemyCdt, EnemyCdt::FirstGo);

  c->DoubleHealthPro = 0.f;
  c->DoubleSpeedPro = 1.f;
  road->GetOneEnemyDot();
  EnemyControl* plain = road->enemyControls.back();
  EXPECT_EQ(plain->health, c->GetEnemyHealth(1, false, static_cast<float>(road->ThreatLevel())));
  EXPECT_FLOAT_EQ(plain->Initspeed, 1.f);
  EXPECT_FLOAT_EQ(plain->node()->localScale().x, 1.f);
}

TEST_F(RoadControlTest, TargetIsTheClosestInTheBandEarliestOnTies) {
  RoadControl* road = Floor(0);
  CulMgr* c = cul();
  eng::Vec3 turret = road->weaponControl->GetNowShot()->node()->position();
  // The band is measured on the enemy's local X, and 0.01 outside either end is already out of
  // reach. The ends themselves count as inside, as the enemies placed exactly on them show.
  EnemyControl* outFar = Place(road, c->WeaponAttackRangeMax + 0.01f);
  EnemyControl* outNear = Place(road, c->WeaponAttackRangeMin - 0.01f);
  EXPECT_EQ(road->GetClosetEnemy(turret), nullptr);
  EnemyControl* first = Place(road, c->WeaponAttackRangeMin, 5.f);
  // Same spot as the first, so the distances are equal and the spawn order has to decide.
  EnemyControl* twin = Place(road, c->WeaponAttackRangeMin, 5.f);
  EXPECT_EQ(road->GetClosetEnemy(turret), first);
  EnemyControl* edge = Place(road, c->WeaponAttackRangeMax);
  // Which of the two is nearer depends on where the turret stands, so the winner is worked out
  // from world positions. The strict comparison leaves a tie with the earlier enemy, as the floor
  // does.
  EnemyControl* expect =
      eng::Distance(edge->node()->position(), turret) < eng::Distance(first->node()->position(), turret) ? edge : first;
  EXPECT_EQ(road->GetClosetEnemy(turret), expect);
  (void)outFar;
  (void)outNear;
  (void)twin;
}

TEST_F(RoadControlTest, ThreatStaysWithinItsBounds) {
  RoadControl* road = Floor(0);
  CulMgr* c = cul();
  road->SetThreatLevel(c->ThreatMax);
  road->AddThreat(3);
  EXPECT_EQ(road->ThreatLevel(), c->ThreatMax);
  // The default of -1 is no real threat level, so a value that was never saved fails here. The key
  // ends in the floor index and then the world.
  EXPECT_EQ(eng::Prefs::GetInt("THREATLEVEL01", -1), c->ThreatMax);
  EXPECT_FLOAT_EQ(road->maxTime, c->GetCreateTime(1, c->ThreatMax));
  road->SetThreatLevel(road->MinThreatLevel);
  road->DecreaseThreat(1);
  EXPECT_EQ(road->ThreatLevel(), road->MinThreatLevel);
  road->AddThreat(3);
  road->DecreaseThreat(1);
  // Up 3 and down 1 from the minimum leaves 2 above it, so the clamped decrease before it left no
  // debt behind.
  EXPECT_EQ(road->ThreatLevel(), road->MinThreatLevel + 2);
}

TEST_F(RoadControlTest, PayoutUnderDoubleIncomeShowsTheUndoubledFigure) {
  RoadControl* road = Floor(0);
  AutoRewardMgr::Instance()->SetDoubleIncome(true);
  // 10 per second at level 1, 150 seconds of it.
  road->ShowFlyMoney(eng::Vec3(1.f, 2.f, 3.f), 150.f);
  ASSERT_EQ(FlyMoneyMgr::Instance()->FlyMoneySum.size(), 1u);
  FlyMoney* label = FlyMoneyMgr::Instance()->FlyMoneySum[0];
  EXPECT_EQ(label->txtMoney, AcNumMgr::ACNum(1500.0, false, 3) + "x2");
  EXPECT_EQ(label->txtMoney, "1.5Kx2");
  EXPECT_EQ(label->node()->Find("Text")->GetComponent<eng::Text>()->text(), "1.5Kx2");
  // 10 x 150 = 1500 is what the label names, and the doubling to 3000 happens in the money paid.
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), 3000.0);
  // The label appears 2 units above the given point: y goes from 2 to 4.
  EXPECT_EQ(label->node()->position(), eng::Vec3(1.f, 4.f, 3.f));
  EXPECT_EQ(label->node()->parent(), road->FlyMoneyF);

  // The CEO profit bonus multiplies; without double income no suffix.
  AutoRewardMgr::Instance()->SetDoubleIncome(false);
  CEOMgr::Instance()->additionDic[CEOSkillType::Profits] = 0.5f;
  road->ShowFlyMoney(eng::Vec3(0.f), 1.f);
  // 10 x 1 second x 1.5 = 15, added to the 3000 already there.
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), 3015.0);
  EXPECT_EQ(FlyMoneyMgr::Instance()->FlyMoneySum[1]->txtMoney, AcNumMgr::ACNum(15.0, false, 3));
}

TEST_F(RoadControlTest, LabelsLiveOneSecondEach) {
  RoadControl* road = Floor(0);
  road->ShowFlyMoney(eng::Vec3(0.f), 1.f);
  StepSeconds(0.5f);
  road->ShowFlyMoney(eng::Vec3(0.f), 1.f);
  auto& labels = FlyMoneyMgr::Instance()->FlyMoneySum;
  EXPECT_EQ(labels.size(), 2u);
  // The first label is now 1.05 seconds old and gone, the second 0.55 and still up. The last step
  // takes the second to 1.05.
  StepSeconds(0.55f);
  EXPECT_EQ(labels.size(), 1u);
  StepSeconds(0.5f);
  EXPECT_EQ(labels.size(), 0u);
}

TEST_F(RoadControlTest, LevelsMoveTheTurretModelAndRaiseTheThreatFloor) {
  Floor(0)->Show();
  RoadControl* road = Floor(0);
  WeaponControl* w = road->weaponControl;
  for (int i = 0; i < 4; ++i) road->LevelUp();
  ASSERT_EQ(road->RoadLV(), 5);
  // Each model serves five levels, so the index is (level - 1) / 5: level 5 gives 0, level 6 gives
  // 1 and level 25 gives 4.
  EXPECT_EQ(w->GetNowShot(), w->shotControls[0]);
  EXPECT_TRUE(w->Models[0]->activeSelf());
  ShotControl* gun = w->shotControls[0];
  ASSERT_EQ(gun->ShowModelFxChild.size(), 5u);
  gun->LookView(true);
  for (eng::Node* piece : gun->ShowModelFxChild) EXPECT_TRUE(piece->activeSelf());
  road->LevelUp();
  EXPECT_EQ(road->RoadLV(), 6);
  EXPECT_EQ(w->GetNowShot(), w->shotControls[1]);
  EXPECT_TRUE(w->Models[1]->activeSelf());
  EXPECT_FALSE(w->Models[0]->activeSelf());
  // The fight passes from the old gun to the new one; if both kept IsBattle, the hidden model
  // would still count as fighting.
  EXPECT_FALSE(gun->IsBattle);
  EXPECT_TRUE(w->shotControls[1]->IsBattle);
  EXPECT_EQ(road->MinThreatLevel, cul()->GetThreatLevel(6));
  EXPECT_GE(road->ThreatLevel(), road->MinThreatLevel);
  EXPECT_EQ(eng::Prefs::GetInt("ROADLV01", 0), 6);
  // 25 is the top.
  for (int i = 0; i < 30; ++i) road->LevelUp();
  EXPECT_EQ(road->RoadLV(), 25);
  EXPECT_EQ(w->GetNowShot(), w->shotControls[4]);
}

TEST_F(RoadControlTest, ResetAtTheTopRestartsAtLevelOneWithDoubleIncome) {
  Floor(0)->Show();
  RoadControl* road = Floor(0);
  for (int i = 0; i < 24; ++i) road->LevelUp();
  road->SetThreatLevel(30);
  // Income at level 1 with no resets, taken as the base that one reset must double.
  double before = cul()->GetSecondsProfit(0, 1, 0, 1);
  road->ReSetThis();
  EXPECT_EQ(road->RoadLV(), 1);
  EXPECT_EQ(road->ReSet(), 1);
  EXPECT_EQ(road->ThreatLevel(), cul()->GetThreatLevel(1));
  EXPECT_EQ(eng::Prefs::GetInt("RESET01", 0), 1);
  EXPECT_EQ(eng::Prefs::GetInt("ROADLV01", 0), 1);
  EXPECT_EQ(eng::Prefs::GetInt("THREATLEVEL01", -1), cul()->GetThreatLevel(1));
  EXPECT_TRUE(road->IsBattle);
  EXPECT_EQ(road->wallCdt(), WallCdt::None);
  EXPECT_EQ(road->weaponControl->GetNowShot(), road->weaponControl->shotControls[0]);
  EXPECT_DOUBLE_EQ(cul()->GetSecondsProfit(0, road->RoadLV(), road->ReSet(), 1), 2 * before);
  EXPECT_TRUE(road->enemyControls.empty());
  // The reset also restarts the spawn clock: the emptied floor gets an enemy on the next frame
  // instead of waiting out an interval.
  StepFrames(1);
  EXPECT_EQ(road->enemyControls.size(), 1u);
}

TEST_F(RoadControlTest, PanelsFaceTheCamera) {
  Floor(0)->Show();
  eng::Node* cam = CameraMgr::Instance()->CameraTrans;
  ASSERT_NE(cam, nullptr);
  CameraMgr::Instance()->F->SetLocalEulerAngles(eng::Vec3(0.f, 40.f, 0.f));
  // One call turns both kinds of panel: TransUI on the unlocked floor 0 and TransLockUI on floor
  // 1, now the lock floor.
  RoadMgr::Instance()->SetUIRotate();
  EXPECT_LT(eng::QuatAngle(Floor(0)->TransUI->rotation(), cam->rotation()), 0.01f);
  EXPECT_LT(eng::QuatAngle(Floor(1)->TransLockUI->rotation(), cam->rotation()), 0.01f);
}

TEST_F(RoadControlTest, APanelWithoutRoomHidesUnlessNothingIsEverDrawn) {
  Floor(0)->Show();
  RoadControl* road = Floor(0);
  ASSERT_TRUE(road->roadUI && road->roadUI->Obj);
  eng::Node* panel = road->roadUI->Obj;
  ASSERT_EQ(panel->parent(), road->TransUI);
  const eng::Vec3 home = road->TransUI->localPosition();
  // The hooks are shared by all battle code, so a copy is kept for the end. From here on the
  // checks are EXPECTs, which carry on after a failure and so still reach the restore.
  BattleLinks::Hooks saved = BattleLinks::hooks();
  int asked = 0;
  uint64_t version = 0;
  // Counts the question, then answers that there is no room.
  BattleLinks::hooks().panelHasRoom = [&](const eng::Node*) { return ++asked, false; };
  BattleLinks::hooks().panelRoomVersion = [&](const eng::Node*) { return version; };
  struct Case {
    bool screenless;
    bool shown;
  };
  // Drawn, never drawn, drawn again: the panel has to come back from hidden and then hide once
  // more.
  for (Case c : {Case{false, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.screenless);
    BattleLinks::SetScreenless(c.screenless);
    asked = 0;
    // A new version for each case, so that an answer kept from the case before is not used again.
    ++version;
    StepFrames(1);
    RoadMgr::Instance()->SetUIRotate();
    EXPECT_EQ(panel->activeSelf(), c.shown);
    // Shown or not, the panel ends where it stands at rest; without a screen nothing is measured.
    EXPECT_EQ(road->TransUI->localPosition(), home);
    EXPECT_EQ(asked > 0, !c.screenless);
  }
  BattleLinks::SetScreenless(false);
  // The lambdas refer to this test's local variables and must not outlive it.
  BattleLinks::hooks() = saved;
}

// In a run that never draws, a floor's panel goes back where it rests and shows on every frame's
// fixed steps, whatever moved or hid it since.
TEST_F(RoadControlTest, NeverDrawnPanelsRestEveryFrame) {
  Floor(0)->Show();
  RoadControl* road = Floor(0);
  ASSERT_TRUE(road->roadUI && road->roadUI->Obj);
  eng::Node* panel = road->roadUI->Obj;
  BattleLinks::SetScreenless(true);
  StepFrames(1);
  BackGroundMgr::Instance()->OnFixUpdate();
  // The resting place is read after one round of fixed steps, before the loop disturbs it.
  const eng::Vec3 home = road->TransUI->localPosition();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    // Hidden and pushed 5 units aside anew in each round, so a panel that was put right just once
    // would fail from the second round on.
    panel->SetActive(false);
    road->TransUI->SetLocalPosition(home - eng::Vec3(5.f, 0.f, 0.f));
    StepFrames(1);
    for (int step = 0; step < 5; ++step) BackGroundMgr::Instance()->OnFixUpdate();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(road->TransUI->localPosition(), home);
  }
  // The flag is global; left set, it would make later tests in the same process run as never
  // drawn.
  BattleLinks::SetScreenless(false);
}

}  // namespace
