/*
 * Follows an enemy from its spawn on a floor to its death or its walk out, and checks what it
 * reports and leaves behind. The fixture starts the world, Spawn takes an enemy through the
 * floor's own method, and time is then stepped or hits are dealt directly. Results are read from
 * the enemy, from its floor's list and threat, from recorded bus messages and from the figures
 * that BackGroundMgr holds. Enemies and figures come from a pool, so several tests hand them back
 * before the next spawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "base/Send.h"
#include "battle/AniProxy.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/EnemyControl.h"
#include "battle/EnemyView.h"
#include "battle/RoadControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/time/Random.h"
#include "progression/AutoRewardMgr.h"
#include "support/BusRecorder.h"

namespace {

using Recorder = fgtest::BusRecorder;

class EnemyControlTest : public fgtest::BattleWorldTest {
 protected:
  // The world can only start once the base set-up has registered the templates.
  void SetUp() override {
    BattleWorldTest::SetUp();
    StartGame();
  }
  // The floor appends the new enemy to its list, so the last entry is the one just made. Health
  // and speed are overwritten afterwards, replacing whatever the spawn gave them.
  EnemyControl* Spawn(RoadControl* road, int health = 10, float factor = 1.f) {
    road->GetOneEnemyDot();
    EnemyControl* e = road->enemyControls.back();
    e->health = health;
    e->Initspeed = factor;
    return e;
  }
  // Returns the positions of the active parts in rising order, so expected lists must be sorted
  // too.
  static std::vector<int> Shown(const std::vector<eng::Node*>& parts) {
    std::vector<int> out;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  std::vector<int> Shown(const EnemyControl* e) { return Shown(e->Weapons); }
};

TEST_F(EnemyControlTest, HitsReportEveryTimeAndZeroHealthIsDeath) {
  RoadControl* road = Floor(0);
  // Recorders have to exist before the hits, since they can only note messages sent while they
  // listen.
  Recorder missions(SendType::MissionValueAdd);
  Recorder kills(SendType::AddAchievement);
  EnemyControl* e = Spawn(road, 5);
  e->DirectAttrack(4, false);
  EXPECT_EQ(e->health, 1);
  EXPECT_EQ(road->enemyControls.size(), 1u);
  EXPECT_TRUE(kills.calls.empty());
  // Read just before the fatal hit, so the rise of 3 checked below belongs to the kill alone.
  int threat = road->ThreatLevel();
  e->DirectAttrack(1, true);
  EXPECT_EQ(e->enemyCdt, EnemyCdt::Ready);
  EXPECT_TRUE(road->enemyControls.empty());
  EXPECT_EQ(road->ThreatLevel(), threat + 3);
  // Both hits count for the mission, the one that wounds and the one that kills, and each carries
  // floor 0.
  ASSERT_EQ(missions.calls.size(), 2u);
  for (const Objs& m : missions.calls) {
    EXPECT_EQ(m[0].As<MissionType>(), MissionType::Attack);
    EXPECT_EQ(m[1].As<double>(), 1.0);
    EXPECT_EQ(m[2].As<int>(), 0);
  }
  // A kill sends two messages: one for the general count and one for the floor's own achievement,
  // which counts from 1.
  ASSERT_EQ(kills.calls.size(), 2u);
  EXPECT_EQ(kills.calls[0][0].As<AchievementType>(), AchievementType::Kill);
  EXPECT_EQ(kills.calls[1][0].As<AchievementType>(), AchievementType::Kill_1);
  EXPECT_EQ(kills.calls[1][1].As<int>(), 1);
  // A dying figure takes its place in the building view.
  ASSERT_EQ(BackGroundMgr::Instance()->EnemyEnd.size(), 1u);
  EXPECT_TRUE(BackGroundMgr::Instance()->EnemyEnd[0]->IsDeath);

  // A released enemy ignores further hits: nothing more is reported.
  e->DirectAttrack(100, false);
  EXPECT_EQ(missions.calls.size(), 2u);
  EXPECT_EQ(kills.calls.size(), 2u);
}

TEST_F(EnemyControlTest, AKillOnTheTopFloorReportsItsOwnAchievement) {
  Recorder kills(SendType::AddAchievement);
  RoadControl* top = Floor(9);
  Spawn(top, 1)->DirectAttrack(1, false);
  ASSERT_EQ(kills.calls.size(), 2u);
  // Floor 9 is the tenth floor, so its own achievement is Kill_10.
  EXPECT_EQ(kills.calls[1][0].As<AchievementType>(), AchievementType::Kill_10);
}

TEST_F(EnemyControlTest, AClosedDoorStopsTheWalkAndTheEnemyStrikesIt) {
  RoadControl* road = Floor(1);  // closed door, not fighting yet: drive the enemy by hand
  road->IsBattle = false;
  EnemyControl* e = Spawn(road);
  const float maxTime = e->maxTime;
  StepSeconds(maxTime * 0.5f);
  EXPECT_EQ(e->enemyCdt, EnemyCdt::FirstGo);
  EXPECT_NEAR(e->Rate, 0.5f, 0.01f);
  StepSeconds(maxTime * 0.6f);
  EXPECT_EQ(e->enemyCdt, EnemyCdt::Attrack);
  // By now 1.1 times the full walking time has passed, yet the enemy's clock is held at the door's
  // share of the way.
  EXPECT_NEAR(e->nowTime, maxTime * cul()->EnemywallOffset, 0.05f);
  EXPECT_EQ(e->AniEnemy->CurrentState(), "Attrack1");
  StepSeconds(maxTime * 2.f);
  EXPECT_EQ(e->enemyCdt, EnemyCdt::Attrack);  // never leaves
  EXPECT_EQ(road->enemyControls.size(), 1u);
  // The strike handler must be registered once, however long the enemy stands there; it is gone
  // again after the enemy has left.
  EXPECT_EQ(e->aniProxy->AniAction.size(), 1u);

  // Once the door opens it walks on and out, taking one threat with it.
  road->SetThreatLevel(road->MinThreatLevel + 5);
  road->OpenDoor();
  StepSeconds(maxTime * 0.1f);
  EXPECT_TRUE(road->enemyControls.empty());
  EXPECT_EQ(road->ThreatLevel(), road->MinThreatLevel + 4);
  EXPECT_EQ(e->aniProxy->AniAction.size(), 0u);
  ASSERT_EQ(BackGroundMgr::Instance()->EnemyEnd.size(), 1u);
  // An enemy that walked out also leaves a figure, but a living one.
  EXPECT_FALSE(BackGroundMgr::Instance()->EnemyEnd[0]->IsDeath);
}

TEST_F(EnemyControlTest, LaneConvergesTowardTheDoor) {
  RoadControl* road = Floor(0);
  road->IsBattle = false;
  road->OpenDoor();
  EnemyControl* e = Spawn(road);
  // Start height and clock are set by hand and SetPos is called directly, so no time step blurs
  // the result. At a quarter of the way, x has covered a quarter of the lane and y is 10 x 0.95 =
  // 9.5.
  e->InitY = 10.f;
  e->nowTime = e->maxTime * 0.25f;
  e->SetPos();
  float sx = road->EnemyStartPos->localPosition().x;
  float ex = road->EnemyEndPos->localPosition().x;
  EXPECT_FLOAT_EQ(e->node()->localPosition().x, sx + 0.25f * (ex - sx));
  EXPECT_FLOAT_EQ(e->node()->localPosition().y, 10.f * (1.2f - 0.25f));
}

TEST_F(EnemyControlTest, BoostDoublesAndFastEnemiesDoubleAgain) {
  RoadControl* road = Floor(0);
  road->IsBattle = false;
  road->OpenDoor();
  EnemyControl* slow = Spawn(road, 10, 1.f);
  StepSeconds(1.f);
  float slowStep = slow->nowTime;
  // The first enemy is released and the floor's list emptied by hand, so the second run begins
  // with an empty lane.
  slow->Clear();
  road->enemyControls.clear();
  AutoRewardMgr::Instance()->SetBoostOpen(true);
  EnemyControl* fast = Spawn(road, 10, 2.f);
  StepSeconds(1.f);
  // Speed factor 2 times the boost's 2 makes four times the plain step.
  EXPECT_NEAR(fast->nowTime, 4.f * slowStep, 0.01f);
}

TEST_F(EnemyControlTest, ModelTableByFloorAndWorld) {
  RoadControl* road = Floor(8);
  road->IsBattle = false;
  EnemyControl* e = Spawn(road);
  ASSERT_EQ(e->Weapons.size(), 48u);
  EXPECT_EQ(Shown(e), (std::vector<int>{0, 32, 46}));
  EXPECT_EQ(e->AniStrRun, "Run2");
  EXPECT_EQ(e->AniStrAttrack, "Attrack2");
  EXPECT_EQ(e->AniStrDeath, "Death");
  LevelMgr::Instance()->GoToWorld(2);
  // The floor must be fetched again, because Floor now resolves to world 2's building.
  road = Floor(8);
  road->IsBattle = false;
  e = Spawn(road);
  EXPECT_EQ(Shown(e), (std::vector<int>{0, 38, 46}));
  EXPECT_EQ(e->AniStrRun, "Run2");
  road = Floor(0);
  road->IsBattle = false;
  e = Spawn(road);
  EXPECT_EQ(Shown(e), (std::vector<int>{23}));
  EXPECT_EQ(e->AniStrRun, "Run1");
  EXPECT_EQ(e->AniStrAttrack, "Attrack1");
  // A floor above the last has no parts, and a negative one is marked invalid.
  EXPECT_TRUE(EnemyModel::For(10, 1).parts.empty());
  EXPECT_FALSE(EnemyModel::For(-1, 1).valid);
}

// The walk, the run, the strikes and the parts only show: a run that never draws a frame walks
// the same enemy to the same spots and into the same strike without animating or showing it.
TEST_F(EnemyControlTest, ARunThatNeverDrawsWalksTheSameWithoutAnimating) {
  RoadControl* road = Floor(8);  // closed door: the enemy walks up and strikes it
  road->IsBattle = false;
  struct Walk {
    std::vector<eng::Vec3> spots;
    EnemyCdt end;
    bool animated;
    std::string state;
    std::vector<int> parts;
  };
  auto walk = [&](bool screenless) {
    // Set before the spawn, so the enemy is created under the chosen mode.
    BattleLinks::SetScreenless(screenless);
    // Both walks start from the same seed, so any random choice falls alike and the spots can be
    // compared exactly.
    eng::Random::Seed(11);
    EnemyControl* e = Spawn(road);
    eng::Animator* anim = e->node()->Find("Enemy/Enemy02")->GetComponent<eng::Animator>();
    Walk w;
    for (int i = 0; i < 14; ++i) {
      StepSeconds(1.f, 0.1f);
      w.spots.push_back(e->node()->localPosition());
    }
    w.end = e->enemyCdt;
    w.animated = anim->enabled();
    w.state = anim->CurrentState();
    w.parts = Shown(e);
    // Returns the enemy before the next walk and then restores drawing, which is shared state and
    // would otherwise carry over.
    e->ClearList();
    e->Clear();
    BattleLinks::SetScreenless(false);
    return w;
  };
  const Walk never = walk(true);
  const Walk drawn = walk(false);
  EXPECT_EQ(never.spots, drawn.spots);
  EXPECT_EQ(drawn.end, EnemyCdt::Attrack);
  EXPECT_EQ(never.end, EnemyCdt::Attrack);
  EXPECT_TRUE(drawn.animated);
  EXPECT_EQ(drawn.state, "Attrack2");
  EXPECT_EQ(drawn.parts, (std::vector<int>{0, 32, 46}));
  EXPECT_FALSE(never.animated);
  EXPECT_TRUE(never.parts.empty());
}

// The pool hands the same enemy, and the same fallen figure, from floor to floor: each time it
// shows its new floor's parts and none of the last one's.
TEST_F(EnemyControlTest, AReusedEnemyShowsOnlyItsNewFloorsParts) {
  EnemyControl* first = nullptr;
  EnemyView* firstFigure = nullptr;
  // Floor 8 comes up twice with others between, so parts left on from another floor would show.
  for (int bh : {8, 3, 0, 9, 8, 4}) {
    SCOPED_TRACE(testing::Message() << "floor " << bh);
    RoadControl* road = Floor(bh);
    road->IsBattle = false;
    EnemyControl* e = Spawn(road);
    if (!first) first = e;
    EXPECT_EQ(e, first);
    const auto row = EnemyModel::For(bh, 1).parts;
    std::vector<int> want(row.begin(), row.end());
    // The model table need not list its parts in rising order, while Shown does.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Shown(e), want);
    e->DirectAttrack(1000000, false);
    ASSERT_FALSE(BackGroundMgr::Instance()->EnemyEnd.empty());
    EnemyView* figure = BackGroundMgr::Instance()->EnemyEnd.back();
    if (!firstFigure) firstFigure = figure;
    EXPECT_EQ(figure, firstFigure);
    EXPECT_EQ(Shown(figure->Weapons), want);
    // The figure has to be released here, or the next floor could not receive the same one.
    figure->Clear();
    figure->ClearList();
  }
}

TEST_F(EnemyControlTest, DyingFigureLeavesAfterTwoSeconds) {
  RoadControl* road = Floor(0);
  road->IsBattle = false;
  EnemyControl* e = Spawn(road, 1);
  // Moves the enemy to a distinct spot, so the figure's place can only match if it was taken from
  // the enemy.
  e->node()->SetLocalPosition(eng::Vec3(-20.f, 3.f, 0.f));
  eng::Vec3 where = e->node()->position();
  e->DirectAttrack(1, false);
  auto& figures = BackGroundMgr::Instance()->EnemyEnd;
  ASSERT_EQ(figures.size(), 1u);
  EnemyView* v = figures[0];
  EXPECT_LT(eng::Distance(v->node()->position(), where), 1e-3f);
  // The expected angles take the same trip through a quaternion, since one rotation can come back
  // as different angles.
  EXPECT_EQ(v->node()->GetChild(0)->localEulerAngles(), eng::EulerFromQuat(eng::QuatFromEuler({0.f, -90.f, -90.f})));
  StepFrames(1);
  EXPECT_EQ(v->aniThis->CurrentState(), "Death");
  // One frame plus 1.9 seconds is still short of the two-second limit; the further 0.15 passes it.
  StepSeconds(1.9f);
  EXPECT_EQ(figures.size(), 1u);
  StepSeconds(0.15f);
  EXPECT_TRUE(figures.empty());
  EXPECT_FALSE(v->node()->activeSelf());
}

}  // namespace
