/*
 * Drives floor 0's turret from aiming to payout and checks the outcome through enemy health,
 * TempMoney, projectile fields and the nodes active in the scene. The fixture starts the game and
 * stops the floor's own battle, so the enemies are those a test places with Stand. Some tests let
 * time run through OnceShot or whole seconds of play. Others call AddBullet, switch the
 * projectile's IsBattle off, put it on its landing spot and call ShowEndFx for the hits, then
 * ClearList for the pay. The boost and the screenless switch are global state, so a test that
 * flips one midway sets it back before it relies on normal behaviour.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "BattleWorld.h"
#include "base/ObjectPool.h"
#include "battle/AutoLight.h"
#include "battle/AutoRec.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/BulletControl.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CurrencyMgr.h"

namespace {

class ShotControlTest : public fgtest::BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    StartGame();
    Floor(0)->Show();
    road = Floor(0);
    road->IsBattle = false;  // enemies are placed by hand
  }
  // Only climbs: a level at or below the current one leaves the floor as it is, so tables of
  // levels must be listed in rising order.
  void LevelTo(int lv) {
    while (road->RoadLV() < lv) road->LevelUp();
  }
  // Looked up afresh on every call because the floor's level decides the model: bh is 2 at level
  // 11, 3 at level 16 and 4 at level 21. Fetch it after LevelTo, not before.
  ShotControl* Turret() { return road->weaponControl->GetNowShot(); }
  // An enemy standing still at a world position on the floor.
  // Made the way the floor spawns them, past the floor's enemy limit.
  EnemyControl* Stand(const eng::Vec3& at, int health = 1000) {
    eng::Node* go = ObjectPool::Instance()->GetGO("Enemy", "EnemyDot_1", road->EnemyDotF, false);
    EnemyControl* e = go->GetComponent<EnemyControl>();
    e->OnStart(road->bh, 0.f, health, road->EnemyStartPos, road->EnemyEndPos, road, 1.f);
    road->enemyControls.push_back(e);
    e->StartBattle();
    // Cleared after StartBattle, so the enemy is fully started but does not walk off. Health and
    // position are written last for the same reason: they replace whatever the start calls set,
    // and the tests can count on the exact values.
    e->IsBattle = false;
    e->health = health;
    e->node()->SetPosition(at);
    return e;
  }
  // Every projectile of a template in flight in the scene.
  std::vector<BulletControl*> Flying() {
    std::vector<BulletControl*> out;
    // Projectiles are pooled, so finding the component is not enough; IsBattle tells one in flight
    // from one at rest.
    for (BulletControl* b : scene->FindComponents<BulletControl>())
      if (b->IsBattle) out.push_back(b);
    return out;
  }
  // Counts active nodes over the whole scene by exact name, "(Clone)" included. The
  // activeInHierarchy test leaves out effects that have gone back to the pool but still exist as
  // nodes.
  int ActiveOf(const std::string& cloneName) {
    int n = 0;
    for (auto& root : scene->roots())
      root->Visit([&](eng::Node& node) {
        if (node.name() == cloneName && node.activeInHierarchy()) ++n;
      });
    return n;
  }
  RoadControl* road = nullptr;
};

TEST_F(ShotControlTest, ScatterCountsFollowTheWeaponLevelAndOnlyTheMainShotPays) {
  // Expected size of bulletControls after one TrueShot. At level 13 it is the main shot plus 13 -
  // 11 = 2 side shots, so 3; at level 11 the main shot flies alone.
  struct Case {
    int level;
    size_t shots;
  };
  // Model 0 never scatters; model 2 (levels 11 to 15) adds one side shot per weapon level.
  const Case cases[] = {{5, 1}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}};
  // The counts below hold only if the tables give model 0 no scatter and model 2 some. Asserting
  // it first makes a changed table fail here instead of as a puzzling shot count.
  ASSERT_EQ(cul()->bulletAttrs[0].ScatteringRange, 0.f);
  ASSERT_GT(cul()->bulletAttrs[2].ScatteringRange, 0.f);
  for (const Case& c : cases) {
    LevelTo(c.level);
    ShotControl* shot = Turret();
    shot->TrueShot(nullptr, eng::Vec3(-20.f, 0.f, 0.f), 0.f);
    ASSERT_EQ(shot->bulletControls.size(), c.shots) << "level " << c.level;
    int paying = 0;
    for (BulletControl* b : shot->bulletControls) paying += b->showFlyMoney ? 1 : 0;
    EXPECT_EQ(paying, 1);
    EXPECT_TRUE(shot->bulletControls[0]->showFlyMoney);
    // Needs a side shot on both sides, hence three shots or more. The offsets from the aim must be
    // v and -v: each has length 3, and their sum is zero only if they point in opposite
    // directions.
    if (c.shots >= 3) {
      // Side shots land 3 to either side of the aim, across it.
      eng::Vec3 a = shot->bulletControls[1]->FinallyPos - eng::Vec3(-20.f, 0.f, 0.f);
      eng::Vec3 b = shot->bulletControls[2]->FinallyPos - eng::Vec3(-20.f, 0.f, 0.f);
      EXPECT_NEAR(glm::length(a), 3.f, 1e-4f);
      EXPECT_NEAR(glm::length(a + b), 0.f, 1e-4f);
      EXPECT_NEAR(a.y, 0.f, 1e-4f);
    }
    shot->Clear();  // releases every projectile in flight without landing
    EXPECT_TRUE(Flying().empty());
    road->weaponControl->SetView();
  }
}

TEST_F(ShotControlTest, ModelFourFiresItsMuzzlesInTurn) {
  LevelTo(21);
  ShotControl* shot = Turret();
  ASSERT_EQ(shot->bh, 4);
  ASSERT_EQ(shot->BulletFs.size(), 4u);
  // Six shots over four muzzles expect the indexes 0, 1, 2, 3, 0, 1, so the wrap back to the first
  // is covered. The muzzle that BulletNow names before the shot must be the projectile's BulletF
  // and its parent node.
  for (int i = 0; i < 6; ++i) {
    int expected = i % 4;
    EXPECT_EQ(shot->BulletNow, expected);
    shot->TrueShot(nullptr, eng::Vec3(-20.f, 0.f, 0.f), 0.f);
    BulletControl* main = shot->bulletControls.front();
    EXPECT_EQ(main->BulletF, shot->BulletFs[expected]);
    EXPECT_EQ(main->node()->parent(), shot->BulletFs[expected]);
    EXPECT_TRUE(shot->BulletPars1[expected]->IsPlaying());
    shot->Clear();
    road->weaponControl->SetView();
    // SetView picks the muzzles afresh; keep the turn going as the running turret would.
    shot->BulletNow = (expected + 1) % 4;
  }
}

TEST_F(ShotControlTest, TheTurnTakesHalfASecondAndFiresAtTheRecordedSpot) {
  EnemyControl* target = Stand(eng::Vec3(-20.f, 0.f, 0.f));
  ShotControl* shot = Turret();
  shot->OnceShot(shot->maxTime);
  EXPECT_TRUE(shot->LookTween.IsActive());
  EXPECT_TRUE(shot->ShowModelFx->activeSelf());  // the ammunition shows while aiming
  // The target dies during the turn: the shot still goes to where it stood.
  target->DirectAttrack(100000, false);
  // The two steps bracket the half second: nothing has left at 0.45 s, and the shot is out by 0.55
  // s.
  StepSeconds(0.45f);
  EXPECT_TRUE(shot->bulletControls.empty());
  StepSeconds(0.1f);
  ASSERT_EQ(shot->bulletControls.size(), 1u);
  EXPECT_EQ(shot->bulletControls[0]->FinallyPos, eng::Vec3(-20.f, 0.f, 0.f));
  EXPECT_FALSE(shot->ShowModelFx->activeSelf());  // spent
  // Looking at the spot: the turret's forward points at it.
  eng::Vec3 to = glm::normalize(eng::Vec3(-20.f, 0.f, 0.f) - shot->Turret->position());
  // A dot product above 0.999 between unit vectors allows an error of about 2.5 degrees.
  EXPECT_GT(glm::dot(shot->Turret->forward(), to), 0.999f);
}

TEST_F(ShotControlTest, NoTargetNoShotAndTheClockRestarts) {
  ShotControl* shot = Turret();
  StepSeconds(shot->maxTime * 3.f);
  EXPECT_TRUE(shot->bulletControls.empty());
  EXPECT_FALSE(shot->LookTween.IsActive());
  // Without a restart the clock would stand near three intervals by now. The 0.05 leaves room for
  // the frame that carries it past maxTime.
  EXPECT_LT(shot->nowTime, shot->maxTime + 0.05f);
}

TEST_F(ShotControlTest, BoostDoublesTheFiringRate) {
  // Health of 1 << 30 keeps the one target alive through both stretches; if it died, the turret
  // would stop firing and the rate would mean nothing.
  Stand(eng::Vec3(-20.f, 0.f, 0.f), 1 << 30);
  CurrencyMgr* money = CurrencyMgr::Instance();
  // Pay for one landed shot. Dividing the TempMoney earned by it turns money into a number of
  // shots.
  const double perShot = cul()->GetSecondsProfit(0, 1, 0, 1) * Turret()->maxTime;
  // Landed shots over a stretch of play, once the turret is in its rhythm.
  auto shotsOver = [&](float seconds) {
    // Runs before the money is zeroed, so shots launched under the previous setting have time to
    // land and are not counted in the new stretch.
    StepSeconds(2.f);
    money->SetTempMoney(0.0);
    StepSeconds(seconds);
    return money->TempMoney() / perShot;
  };
  double plain = shotsOver(30.f);
  AutoRewardMgr::Instance()->SetBoostOpen(true);
  double boosted = shotsOver(30.f);
  // One shot per interval (plus the frame that fires it).
  EXPECT_NEAR(plain, 30.0 / Turret()->maxTime, 1.5);
  EXPECT_NEAR(boosted / plain, 2.0, 0.1);
}

TEST_F(ShotControlTest, PiercingHitsTheStripBehindTheNoseWithinRange) {
  ShotControl* shot = Turret();
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  shot->AddBullet(0, 0.f, land, true);
  BulletControl* b = shot->bulletControls.back();
  // Takes the projectile out of its own flight, so it stays where the test puts it. It must also
  // face along the line from the muzzle, since the strip is measured from its forward and right
  // directions.
  b->IsBattle = false;
  eng::Node* n = b->node();
  n->SetPosition(land);
  n->LookAt(land + glm::normalize(land - shot->BulletF->position()));
  const eng::Vec3 fw = n->forward();
  const eng::Vec3 rt = n->right();
  const float range = cul()->GetBulletSputteringRange(0, 0);
  const float strip = cul()->bulletAttrs[0].BulletSputteringRangeLimit;
  // Distances run backwards from the nose at the landing spot. One enemy is 5 back on the line,
  // one as far back but 1 outside the strip, one 2 beyond the range and one 3 in front. The last
  // is 8 back and half a unit inside the strip's edge, and being placed last makes it the last hit
  // in list order.
  EnemyControl* onLine = Stand(land - 5.f * fw);
  EnemyControl* beside = Stand(land - 5.f * fw + (strip + 1.f) * rt);
  EnemyControl* tooFar = Stand(land - (range + 2.f) * fw);
  EnemyControl* ahead = Stand(land + 3.f * fw);
  EnemyControl* lastHit = Stand(land - 8.f * fw + (strip - 0.5f) * rt);
  b->ShowEndFx();
  EXPECT_LT(onLine->health, 1000);
  EXPECT_LT(lastHit->health, 1000);
  EXPECT_EQ(beside->health, 1000);
  EXPECT_EQ(tooFar->health, 1000);
  EXPECT_EQ(ahead->health, 1000);
  EXPECT_TRUE(b->DirectDamage);
  // The payout shows at the last enemy hit, in list order.
  double before = CurrencyMgr::Instance()->TempMoney();
  b->ClearList();
  EXPECT_GT(CurrencyMgr::Instance()->TempMoney(), before);
  // The list must not be empty before back() is called on it. The newest label is the payout's, 2
  // above the enemy hit last.
  ASSERT_FALSE(road->FlyMoneyF->children().empty());
  eng::Node* label = road->FlyMoneyF->children().back().get();
  EXPECT_LT(eng::Distance(label->position(), lastHit->node()->position() + eng::Vec3(0.f, 2.f, 0.f)), 1e-3f);
}

TEST_F(ShotControlTest, SplashHitsEveryEnemyInRangeWithItsOwnRoll) {
  LevelTo(11);
  ShotControl* shot = Turret();
  ASSERT_EQ(shot->bh, 2);
  // Fixed here so the bounds below do not depend on the table: damage may stray by half the base
  // either way. A base of 15 would allow 7 to 22, as the integer divisions round down.
  cul()->bulletAttrs[2].BulletAccuracy = 0.5f;
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  EnemyControl* a = Stand(land + eng::Vec3(1.f, 0.f, 0.f));
  EnemyControl* b = Stand(land + eng::Vec3(-1.f, 0.f, 1.f));
  EnemyControl* out = Stand(land + eng::Vec3(cul()->GetBulletSputteringRange(2, 0) + 1.f, 0.f, 0.f));
  shot->AddBullet(2, 0.f, land, true);
  BulletControl* bullet = shot->bulletControls.back();
  bullet->IsBattle = false;
  bullet->node()->SetPosition(land);
  bullet->ShowEndFx();
  int base = cul()->bulletAttrs[2].BulletSputteringDamage;
  // The two damages are bounded separately and never compared with each other, since two
  // independent rolls may happen to match.
  int da = 1000 - a->health, db = 1000 - b->health;
  EXPECT_GE(da, base / 2);
  EXPECT_LE(da, base * 3 / 2);
  EXPECT_GE(db, base / 2);
  EXPECT_LE(db, base * 3 / 2);
  EXPECT_EQ(out->health, 1000);
  // The impact effect shows at ground level and goes back to the pool after its time.
  EXPECT_EQ(ActiveOf("Bullet_2E(Clone)"), 1);
  StepSeconds(0.6f);
  EXPECT_EQ(ActiveOf("Bullet_2E(Clone)"), 0);
}

TEST_F(ShotControlTest, LightningArcsToEveryEnemyHitEvenTheDead) {
  LevelTo(16);
  ShotControl* shot = Turret();
  ASSERT_EQ(shot->bh, 3);
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  // Two enemies with 1 health die from the hit and the third survives. One is then left in
  // enemyControls while three arcs show, so the dead got theirs too.
  Stand(land + eng::Vec3(1.f, 0.f, 0.f), 1);
  Stand(land + eng::Vec3(-1.f, 0.f, 0.f), 1);
  Stand(land + eng::Vec3(0.f, 0.f, 1.f));
  shot->AddBullet(3, 0.f, land, true);
  BulletControl* bullet = shot->bulletControls.back();
  EXPECT_EQ(bullet->FxPar.size(), 3u);
  bullet->IsBattle = false;
  bullet->node()->SetPosition(land);
  bullet->ShowEndFx();
  EXPECT_EQ(road->enemyControls.size(), 1u);
  EXPECT_EQ(ActiveOf("Bullet_3A(Clone)"), 3);
  // Gathered while the arcs are still active, because the same pointers are checked again once the
  // arcs have gone back to the pool. The assert that follows keeps both loops from passing over an
  // empty list.
  std::vector<AutoLight*> arcs = scene->FindComponents<AutoLight>();
  ASSERT_FALSE(arcs.empty());
  for (AutoLight* arc : arcs) EXPECT_FLOAT_EQ(arc->node()->position().y, 2.f);
  StepSeconds(0.55f);
  EXPECT_EQ(ActiveOf("Bullet_3A(Clone)"), 0);
  for (AutoLight* arc : arcs)
    for (eng::ParticleFx* fx : arc->particleSystems) EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ShotControlTest, FlightLengthFollowsDistanceAndTheBoostAtLaunch) {
  ShotControl* shot = Turret();
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  shot->AddBullet(0, 0.f, land, true);
  BulletControl* plain = shot->bulletControls.back();
  float minLen = eng::Distance(road->EnemyStartPos->position(), shot->BulletF->position());
  float nowLen = eng::Distance(land, shot->BulletF->position());
  // maxTime is a ratio of distances, not seconds: it is 1 for a landing spot as far from the
  // muzzle as the enemies' start. Flight time is maxTime / speed, so a ratio of 0.8 at speed 2
  // takes 0.4 s.
  EXPECT_FLOAT_EQ(plain->maxTime, nowLen / minLen);
  EXPECT_FLOAT_EQ(plain->speed, cul()->GetBulletSpeed(0));
  AutoRewardMgr::Instance()->SetBoostOpen(true);
  EXPECT_FLOAT_EQ(plain->speed, cul()->GetBulletSpeed(0));  // already flying: unchanged
  shot->AddBullet(0, 0.f, land, true);
  EXPECT_FLOAT_EQ(shot->bulletControls.back()->speed, 2.f * cul()->GetBulletSpeed(0));
  // It lands after (NowLen / MinLen) / speed seconds and pays once.
  AutoRewardMgr::Instance()->SetBoostOpen(false);
  // Drops the two earlier projectiles, which would otherwise land during the steps below and add
  // their pay to the single payout being measured.
  shot->Clear();
  road->weaponControl->SetView();
  shot->AddBullet(0, 0.f, land, true);
  BulletControl* b = shot->bulletControls.back();
  float flight = b->maxTime / b->speed;
  double before = CurrencyMgr::Instance()->TempMoney();
  StepSeconds(flight - 0.05f);
  EXPECT_TRUE(b->IsBattle);
  StepSeconds(0.1f);
  EXPECT_FALSE(b->IsBattle);
  EXPECT_TRUE(shot->bulletControls.empty());
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney() - before,
                   cul()->GetSecondsProfit(0, 1, 0, 1) * static_cast<double>(shot->maxTime));
}

TEST_F(ShotControlTest, MortarFliesInAnArc) {
  LevelTo(11);
  ShotControl* shot = Turret();
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  shot->AddBullet(2, 0.f, land, false);
  BulletControl* b = shot->bulletControls.back();
  // Sets the clock to mid-flight and calls SetPos directly, so no frame has to pass. The peak is
  // 10 above the midpoint of the straight line: a muzzle at height 4 and a landing at 0 would put
  // it at 12.
  b->nowTime = b->maxTime * 0.5f;
  b->SetPos();
  eng::Vec3 mid = (shot->BulletF->position() + land) * 0.5f;
  EXPECT_NEAR(b->node()->position().y, mid.y + 10.f, 1e-3f);
}

// A piercing shot strikes the strip behind its nose, so it faces its target at launch and in
// flight; the others turn only to look the way they fly, which a run that never draws leaves out.
TEST_F(ShotControlTest, OnlyPiercingShotsTurnInARunThatNeverDraws) {
  struct Case {
    int model;
    bool screenless;
    bool turns;
  };
  const Case cases[] = {{0, false, true}, {0, true, true}, {3, false, true}, {3, true, false}};
  LevelTo(16);
  ShotControl* shot = Turret();
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  // A quarter turn about the vertical axis, a heading clearly off the target, so a projectile that
  // failed to turn cannot pass by luck.
  const eng::Quat away = eng::QuatFromEuler(eng::Vec3(0.f, 90.f, 0.f));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << (c.screenless ? ", never drawn" : ", drawn"));
    BattleLinks::SetScreenless(c.screenless);
    // A pooled projectile turned away is launched again.
    shot->AddBullet(c.model, 0.f, land, false);
    BulletControl* b = shot->bulletControls.back();
    // The first launch only serves to get hold of a pooled projectile. It is returned, turned away
    // and launched again; the assert on the same pointer matters, because a different instance
    // would never have had the wrong heading.
    b->ClearList();
    b->Clear();
    b->node()->SetRotation(away);
    shot->AddBullet(c.model, 0.f, land, false);
    ASSERT_EQ(shot->bulletControls.back(), b);
    const eng::Vec3 muzzle = b->node()->position();
    if (c.turns)
      EXPECT_GT(glm::dot(b->node()->forward(), glm::normalize(land - muzzle)), 0.999f);
    else
      EXPECT_GT(glm::dot(b->node()->forward(), away * eng::Vec3(0.f, 0.f, 1.f)), 0.999f);
    // In flight.
    b->node()->SetRotation(away);
    // Read back after SetRotation, so the exact comparison below is with the value the node really
    // stores, relative to its parent.
    const eng::Quat held = b->node()->localRotation();
    const eng::Vec3 from = b->node()->position();
    b->nowTime = b->maxTime * 0.5f;
    b->SetPos();
    if (c.turns)
      EXPECT_GT(glm::dot(b->node()->forward(), glm::normalize(land - from)), 0.999f);
    else
      EXPECT_EQ(b->node()->localRotation(), held);
    b->ClearList();
    b->Clear();
  }
  // The switch is static and outlives this test, so it goes back to drawing.
  BattleLinks::SetScreenless(false);
}

// Flashes, impacts, arcs, the fallen and escaped figures and the money label only show: a run
// that never draws a frame lands the same hits, kills and pay, draws the same random numbers, and
// makes none of them. The drawn run makes every one.
TEST_F(ShotControlTest, ARunThatNeverDrawsLandsTheSameWithoutItsEffects) {
  LevelTo(16);
  ShotControl* shot = Turret();
  ASSERT_EQ(shot->bh, 3);
  const eng::Vec3 land(-20.f, 0.f, 0.f);
  struct Outcome {
    int survivorHealth;
    size_t standing;
    double pay;
    float nextDraw;
    std::map<std::string, int> shown;
  };
  const std::vector<std::string> effects = {"MuzzleFlash(Clone)", "HitFlash(Clone)",   "Bullet_3E(Clone)",
                                            "Bullet_3A(Clone)",   "EnemyEnd_1(Clone)", "money(Clone)"};
  // Plays one identical scene, drawn or not, and returns what came of it. Effects are counted as
  // the difference from before the shot, so leftovers of an earlier run do not matter.
  auto land3 = [&](bool screenless) {
    BattleLinks::SetScreenless(screenless);
    std::map<std::string, int> before;
    for (const auto& e : effects) before[e] = ActiveOf(e);
    // Both runs start from the same seed. The value drawn when the outcome is built then matches
    // only if both used up the same random numbers on the way.
    eng::Random::Seed(5);
    Stand(land + eng::Vec3(1.f, 0.f, 0.f), 1);
    Stand(land + eng::Vec3(-1.f, 0.f, 0.f), 1);
    EnemyControl* survivor = Stand(land + eng::Vec3(0.f, 0.f, 1.f));
    const double money = CurrencyMgr::Instance()->TempMoney();
    shot->TrueShot(nullptr, land, shot->maxTime);
    BulletControl* bullet = shot->bulletControls.back();
    bullet->IsBattle = false;
    bullet->node()->SetPosition(land);
    bullet->ShowEndFx();
    bullet->ClearList();
    BackGroundMgr::Instance()->AddEnemyEnd(survivor->node(), 3);
    // A braced list is evaluated from left to right, and by this point the shot, its payout and
    // AddEnemyEnd are done, so the random draw comes after all of theirs.
    Outcome o{survivor->health,
              road->enemyControls.size(),
              CurrencyMgr::Instance()->TempMoney() - money,
              eng::Random::value(),
              {}};
    for (const auto& e : effects) o.shown[e] = ActiveOf(e) - before[e];
    // The next run starts on an empty floor.
    std::vector<EnemyControl*> standing = road->enemyControls;
    // Walks a copy, because clearing enemies can change road->enemyControls during the loop.
    for (EnemyControl* e : standing) {
      e->ClearList();
      e->Clear();
    }
    bullet->Clear();
    BattleLinks::SetScreenless(false);
    return o;
  };
  const Outcome never = land3(true);
  const Outcome drawn = land3(false);
  // Shows that the survivor was really hit; otherwise the equal health of the two runs would prove
  // nothing.
  EXPECT_LT(drawn.survivorHealth, 1000);
  EXPECT_EQ(never.survivorHealth, drawn.survivorHealth);
  EXPECT_EQ(drawn.standing, 1u);
  EXPECT_EQ(never.standing, drawn.standing);
  EXPECT_GT(drawn.pay, 0.0);
  EXPECT_EQ(never.pay, drawn.pay);
  EXPECT_EQ(never.nextDraw, drawn.nextDraw);
  // One shot gives one muzzle flash, one impact and one money label, but three arcs, one for each
  // enemy hit. The three EnemyEnd_1 figures are the two killed plus the survivor passed to
  // AddEnemyEnd.
  const std::map<std::string, int> made = {{"MuzzleFlash(Clone)", 1}, {"HitFlash(Clone)", 1},   {"Bullet_3E(Clone)", 1},
                                           {"Bullet_3A(Clone)", 3},   {"EnemyEnd_1(Clone)", 3}, {"money(Clone)", 1}};
  EXPECT_EQ(drawn.shown, made);
  for (const auto& [name, count] : never.shown) EXPECT_EQ(count, 0) << name;
}

}  // namespace
