// The shipped battle templates: every one loads cleanly, carries every child and component the
// battle looks up, and lays the building out so that the view and the lanes make sense. Then a
// minute of play on them.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "BattleFixture.h"
#include "base/Send.h"
#include "battle/AniProxy.h"
#include "battle/AutoLight.h"
#include "battle/AutoRec.h"
#include "battle/AutoRecycleObj.h"
#include "battle/BackGroundMgr.h"
#include "battle/BulletControl.h"
#include "battle/CameraMgr.h"
#include "battle/DoorControl.h"
#include "battle/EnemyControl.h"
#include "battle/EnemyView.h"
#include "battle/FlyMoney.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleFx.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"

namespace {

using eng::Node;
using eng::Vec3;

// Lookup helpers that record a failure and return null instead of stopping, so that one run lists
// everything a template lacks. A caller that goes on to use the result has to check it first.
class BattleContentTest : public fgtest::BattleTest {
 protected:
  Node* Load(const std::string& path) {
    Node* n = eng::Prefabs::Load(path);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  // The node at a child path, failing the test (with the path) when it is missing.
  Node* At(const Node* root, const std::string& path) {
    // A null root is accepted, so a template that failed to load yields one readable failure for
    // each child asked of it and no crash.
    Node* n = root ? root->Find(path) : nullptr;
    EXPECT_NE(n, nullptr) << "missing child " << path << " below " << (root ? root->name() : "<none>");
    return n;
  }
  // When the child itself is missing this records two failures, one for the path from At and one
  // for the component.
  template <class T>
  T* Has(const Node* root, const std::string& path) {
    Node* n = At(root, path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path << " lacks " << eng::TypeNameOf<T>();
    return c;
  }
  // Loading can log a problem and still return a node, so the log is searched as well. It covers
  // everything logged so far in the test, and a line counts only if it is above or below Info and
  // holds one of the listed words, matched with case.
  void ExpectNoLoadComplaints() {
    for (const auto& line : log->Lines()) {
      bool content = line.text.find("Prefab") != std::string::npos || line.text.find("Failed") != std::string::npos ||
                     line.text.find("Animator") != std::string::npos ||
                     line.text.find("ParticleFx") != std::string::npos || line.text.find("CulMgr") != std::string::npos;
      if (line.level != eng::LogLevel::Info && content) ADD_FAILURE() << "load complaint: " << line.text;
    }
  }
};

TEST_F(BattleContentTest, EveryTemplateTheBattleTakesFromThePoolLoads) {
  const char* paths[] = {"Mold/BackGround/BackGround1",
                         "Mold/BackGround/BackGround2",
                         "Mold/Enemy/EnemyDot_1",
                         "Mold/Enemy/EnemyDot_2",
                         "Mold/Enemy/EnemyEnd_1",
                         "Mold/Enemy/EnemyEnd_2",
                         "Mold/Bullet/Bullet_0",
                         "Mold/Bullet/Bullet_1",
                         "Mold/Bullet/Bullet_2",
                         "Mold/Bullet/Bullet_3",
                         "Mold/Bullet/Bullet_4",
                         "Mold/Bullet/Bullet_2E",
                         "Mold/Bullet/Bullet_3E",
                         "Mold/Bullet/Bullet_4E",
                         "Mold/Bullet/Bullet_3A",
                         "Mold/Fx/money",
                         "Mold/Fx/TipBG",
                         "Mold/Camera/Camera"};
  // All templates are loaded before the log is read, so a complaint from any of them is caught by
  // the single check that follows.
  for (const char* p : paths) Load(p);
  ExpectNoLoadComplaints();

  // Bullets 0 to 4 pair with the five weapon models that each floor carries.
  for (int m = 0; m < 5; ++m) Has<BulletControl>(Load("Mold/Bullet/Bullet_" + std::to_string(m)), "");
  Node* lightningShot = Load("Mold/Bullet/Bullet_3");
  for (const char* p : {"Bullet", "Bullet/Derbis", "Bullet/Derbis/Lightning"}) Has<eng::ParticleFx>(lightningShot, p);
  for (const char* p : {"Mold/Bullet/Bullet_2E", "Mold/Bullet/Bullet_3E", "Mold/Bullet/Bullet_4E"}) {
    AutoRec* rec = Has<AutoRec>(Load(p), "");
    // Stops here on a missing component, because its time is read next.
    ASSERT_NE(rec, nullptr);
    EXPECT_GT(rec->time, 0.f);
    // Passing true also takes in inactive children, so an effect that starts switched off still
    // counts.
    EXPECT_FALSE(Load(p)->GetComponentsInChildren<eng::ParticleFx>(true).empty()) << p;
  }
  Has<AutoLight>(Load("Mold/Bullet/Bullet_3A"), "");
  EXPECT_FALSE(Load("Mold/Bullet/Bullet_3A")->GetComponentsInChildren<eng::ParticleFx>(true).empty());
  Has<FlyMoney>(Load("Mold/Fx/money"), "");
  EXPECT_NE(Load("Mold/Fx/money")->GetComponentInChildren<eng::Text>(true), nullptr);
  Has<AutoRecycleObj>(Load("Mold/Fx/TipBG"), "");
  Has<eng::Text>(Load("Mold/Fx/TipBG"), "Text");
  Has<eng::Camera>(Load("Mold/Camera/Camera"), "");
}

TEST_F(BattleContentTest, EnemiesCarryTheirPartsAndAnimations) {
  for (const char* name : {"EnemyDot_1", "EnemyDot_2", "EnemyEnd_1", "EnemyEnd_2"}) {
    Node* t = Load(std::string("Mold/Enemy/") + name);
    ASSERT_NE(t, nullptr);
    std::vector<std::string> paths;
    // The walking enemies and the escaping figures keep their weapon paths in different
    // components, and either one will do. With neither, the list stays empty and the count check
    // below fails too.
    if (auto* e = t->GetComponent<EnemyControl>()) {
      paths = e->WeaponPaths;
    } else if (auto* v = t->GetComponent<EnemyView>()) {
      paths = v->WeaponPaths;
    } else {
      ADD_FAILURE() << name << " has neither EnemyControl nor EnemyView";
    }
    EXPECT_GE(paths.size(), 48u) << name;
    // Each path is stored as text in the template, so renaming a child breaks it without any
    // compile error; resolving all of them here finds that.
    for (const auto& p : paths) At(t, p);
    auto* ani = Has<eng::Animator>(t, "Enemy/Enemy02");
    Has<AniProxy>(t, "Enemy/Enemy02");
    ASSERT_NE(ani, nullptr);
    const eng::AnimLayerDef& layer = ani->controller().layers.at(0);
    EXPECT_GE(layer.IndexOf("Walk"), 0) << name;
    // Triggers are gathered from the conditions of the transitions, so a trigger that no
    // transition waits for counts as missing. Conditions of another kind are passed over even if
    // the name fits.
    std::set<std::string> triggers;
    for (const auto& tr : layer.transitions)
      for (const auto& c : tr.conditions)
        if (c.kind == eng::AnimConditionKind::Trigger) triggers.insert(c.param);
    for (const char* trig : {"Run1", "Run2", "Attrack1", "Attrack2", "Death"})
      EXPECT_TRUE(triggers.count(trig)) << name << " has no trigger " << trig;
    // The attack clips strike through the proxy.
    for (const char* attack : {"Attrack1", "Attrack2"}) {
      // A missing state gives a negative index, so the check has to come before states is indexed.
      int i = layer.IndexOf(attack);
      ASSERT_GE(i, 0);
      bool strikes = false;
      // One matching event is enough; without it the attack would play but never reach the proxy's
      // handlers.
      for (const auto& ev : layer.states[i].events) strikes |= ev.action == "AniOnce";
      EXPECT_TRUE(strikes) << name << " " << attack;
    }
  }
  ExpectNoLoadComplaints();
}

TEST_F(BattleContentTest, FloorsCarryEveryPartTheirControllerUses) {
  for (int world = 1; world <= 2; ++world) {
    Node* b = Load("Mold/BackGround/BackGround" + std::to_string(world));
    ASSERT_NE(b, nullptr);
    At(b, "house/RoadF");
    At(b, "house/EndDot/EnemySum");
    for (int leg = 1; leg <= 4; ++leg) {
      Node* dots = At(b, "house/EndDot/Dot" + std::to_string(leg));
      ASSERT_NE(dots, nullptr);
      // A leg needs at least one dot, or the exit path would have no point to walk to there.
      EXPECT_GT(dots->childCount(), 0u);
    }
    Node* one = At(b, "house/RoadF/RoadOne");
    ASSERT_NE(one, nullptr);
    // Ten floors are required before the loop, which fetches children 0 to 9 by index.
    ASSERT_EQ(one->childCount(), 10u);
    for (size_t k = 0; k < 10; ++k) {
      Node* f = one->GetChild(k);
      Has<RoadControl>(f, "");
      for (const char* p : {"UI", "LockUI", "Enemy/StartPos", "Enemy/EndPos", "Enemy/Dot", "FlyMoneyF"}) At(f, p);
      Node* doors = At(f, "DoorPos");
      ASSERT_NE(doors, nullptr);
      ASSERT_GE(doors->childCount(), 2u) << "one door model per world";
      for (const auto& d : doors->children()) {
        Has<DoorControl>(d.get(), "");
        auto* ani = Has<eng::Animator>(d.get(), "D03");
        Has<eng::ParticleFx>(d.get(), "Smoke_Attack");
        Has<eng::ParticleFx>(d.get(), "Smoke_open");
        // Has has already recorded a missing animator, so the door is just skipped here and the
        // remaining parts are still checked.
        if (ani) {
          EXPECT_GE(ani->controller().layers.at(0).IndexOf("Open"), 0);
        }
      }
      // The panels' layouts.
      Node* ui = At(f, "UI/productLineUI");
      for (const char* p : {"stars", "fillBg/fill", "level", "level/IconMedal", "btnUpgrade", "btnUpgrade/Text",
                            "btnUpgrade/FX_getCoin2", "btnUpgrade/Image", "btnReset", "fillBg"})
        At(ui, p);
      if (Node* stars = At(ui, "stars")) {
        EXPECT_EQ(stars->childCount(), 5u);
        // Each star needs a child of its own below it, not just the star node.
        for (const auto& s : stars->children()) EXPECT_GT(s->childCount(), 0u);
      }
      Node* lock = At(f, "LockUI/FactoryUI");
      for (const char* p :
           {"Lock", "Lock/btnUpgrade", "Lock/btnUpgrade/Text", "TimeLock", "TimeLock/BuildingPermitPending",
            "TimeLock/BuildingPermitPending/btnDiamond", "TimeLock/BuildingPermitPending/btnSkip",
            "TimeLock/BuildingPermitPending/btnDiamond/Text", "TimeLock/BuildingPermitPending/TextTime",
            "TimeLock/BuildingPermit", "TimeLock/BuildingPermit/btnUpgrade", "TimeLock/BuildingPermit/btnUpgrade/Text"})
        At(lock, p);
      // The weapon set: five models with the parts each turret looks up.
      Node* weapon = At(f, "Weapon");
      ASSERT_NE(weapon, nullptr);
      Has<WeaponControl>(weapon, "");
      // The models are told apart by their place among the children, m[0] to m[4], so this count
      // must hold before the lookups below. Reordering the children in the template would make the
      // paths fail.
      ASSERT_EQ(weapon->childCount(), 5u);
      std::vector<Node*> m;
      for (const auto& c : weapon->children()) {
        Has<ShotControl>(c.get(), "");
        m.push_back(c.get());
      }
      At(m[0], "weapon01/Base/Turret");
      At(m[0], "weapon01/Base/Turret/BulletF");
      // The first turret's ammunition is a fixed row of five nodes.
      if (Node* ammo = At(m[0], "weapon01/Base/Turret/BulletSum")) {
        EXPECT_EQ(ammo->childCount(), 5u);
      }
      At(m[1], "weapon06/Base/Turret");
      At(m[1], "weapon06/Base/Turret/Barrel/BulletF");
      Has<eng::ParticleFx>(m[1], "weapon06/Base/Turret/Barrel/Muzzle_1");
      // Null and Barrel are siblings below Base here, while on the second model Barrel hangs below
      // Turret. The paths cannot be carried over from one model to another.
      At(m[2], "weapon03/Base/Null");
      At(m[2], "weapon03/Base/Barrel/BulletF");
      for (const char* p : {"weapon03/Base/Barrel/weapon5_3", "weapon03/Base/Barrel/weapon5_3/Sparks",
                            "weapon03/Base/Barrel/weapon5_3/Flare"})
        Has<eng::ParticleFx>(m[2], p);
      // This model repeats its own name as a nested node, and its BulletF sits beside the turret,
      // so it does not follow when the turret turns.
      At(m[3], "weapon04/weapon04/Base/Turret");
      At(m[3], "weapon04/weapon04/Base/BulletF");
      At(m[4], "weapon05/Base/Turret");
      // Four numbered barrels, 0 to 3, each with its own effects and its own bullet parent.
      for (int i = 0; i < 4; ++i) {
        std::string e = "weapon05/Base/Turret/weapon5_3_" + std::to_string(i);
        Has<eng::ParticleFx>(m[4], e);
        Has<eng::ParticleFx>(m[4], e + "/Sparks");
        Has<eng::ParticleFx>(m[4], e + "/Flare");
        At(m[4], e + "/BulletF");
      }
    }
  }
  ExpectNoLoadComplaints();
}

// Adds a running level to the template checks, so that floors, camera and view are live objects
// placed in the scene.
class BattleContentWorldTest : public BattleContentTest {
 protected:
  void SetUp() override {
    BattleContentTest::SetUp();
    // Comes after the base setup, which fills the tables, the store and the pool and selects world
    // 1.
    LevelMgr::Instance()->Init();
  }
  // Floors count from 0, and entry 0 of roadMsgSums is the set used while world 1 is active.
  RoadControl* Floor(int bh) { return RoadMgr::Instance()->roadMsgSums[0].GetControl(bh); }
};

TEST_F(BattleContentWorldTest, TurningTheViewBringsEachFloorToFaceTheCamera) {
  ExpectNoLoadComplaints();
  Node* holder = CameraMgr::Instance()->F.get();
  Node* cam = CameraMgr::Instance()->CameraTrans;
  ASSERT_NE(cam, nullptr);
  const BackGroundMgr* view = BackGroundMgr::Instance();
  for (int k = 0; k < 10; ++k) {
    // Floor k faces the camera at k tenths of the turn, so floor 3 is tested at 0.3. The angle is
    // set directly, without a drag, so the cap by unlocked floors plays no part.
    holder->SetLocalEulerAngles(Vec3(0.f, view->GetPos(k / 10.f), 0.f));
    // The camera hangs behind the holder (a little to the side, to frame the floor with its panel).
    Vec3 c = -holder->forward();
    Vec3 f = Floor(k)->node()->position();
    // Height is dropped from both directions, since only the bearing around the tower matters. The
    // positions serve as directions, which relies on the tower's axis passing through the world
    // origin.
    Vec3 cDir = glm::normalize(Vec3(c.x, 0.f, c.z));
    Vec3 fDir = glm::normalize(Vec3(f.x, 0.f, f.z));
    // A dot product of 0.999 allows about 2.6 degrees between the two bearings.
    EXPECT_GT(glm::dot(cDir, fDir), 0.999f) << "floor " << k;
    // The camera looks at the tower, and the floor's lane runs across the view.
    Vec3 lane = glm::normalize(Floor(k)->EnemyEndPos->position() - Floor(k)->EnemyStartPos->position());
    // A lane running across the view gives a dot product near 0, and 0.15 allows about 9 degrees.
    // The absolute value is taken because the lane may lean towards the camera or away from it.
    EXPECT_LT(std::fabs(glm::dot(lane, cam->forward())), 0.15f) << "floor " << k;
  }
  // Floors climb: each one higher than the one below.
  for (int k = 1; k < 10; ++k) EXPECT_GT(Floor(k)->node()->position().y, Floor(k - 1)->node()->position().y + 5.f);
}

TEST_F(BattleContentWorldTest, LanesAreFlatTheTurretStandsBesideThemAndEnemiesStandUp) {
  for (int k = 0; k < 10; ++k) {
    RoadControl* r = Floor(k);
    Vec3 s = r->EnemyStartPos->position();
    Vec3 e = r->EnemyEndPos->position();
    EXPECT_NEAR(s.y, e.y, 1e-3f) << "floor " << k;
    // Sideways offsets of the spawn point stay in the floor's plane.
    Vec3 widest = r->EnemyDotF->TransformPoint(Vec3(0.f, 1.2f * r->StartPosOffset, 0.f)) -
                  r->EnemyDotF->TransformPoint(Vec3(0.f));
    // Subtracting the transformed origin leaves the offset alone, so this holds at whatever height
    // the floor stands.
    EXPECT_NEAR(widest.y, 0.f, 1e-4f);
    // The turret is off the lane by more than the widest spread of a spawn (1.2 x the offset).
    Vec3 lane = glm::normalize(e - s);
    Vec3 w = r->WeaponF->position() - s;
    // Removing the part of w that runs along the lane leaves the distance to the lane's line. With
    // w = (3, 0, 4) and a lane along x, the 3 goes and the distance is 4.
    float off = glm::length(w - glm::dot(w, lane) * lane);
    // The margin of 2 units is added to the widest sideways spawn, so an enemy at the edge of the
    // spread still passes clear of the turret.
    EXPECT_GT(off, glm::length(widest) + 2.f) << "floor " << k;
    // The door stands at the lane's end.
    EXPECT_LT(eng::Distance(r->NowDoor->position(), e), 4.f) << "floor " << k;
  }
  // A living enemy stands upright and faces its walk.
  RoadControl* r = Floor(0);
  // Spawns one enemy by hand without stepping time, so its pose is the one it has at the start of
  // the lane.
  r->GetOneEnemyDot();
  ASSERT_EQ(r->enemyControls.size(), 1u);
  Node* body = r->enemyControls[0]->AniEnemy->node();
  EXPECT_GT(body->up().y, 0.999f);
  Vec3 lane = glm::normalize(r->EnemyEndPos->position() - r->EnemyStartPos->position());
  EXPECT_GT(glm::dot(body->forward(), lane), 0.999f);
  // The first leg of the exit path starts at the floor's own door.
  const BackGroundMgr* view = BackGroundMgr::Instance();
  for (int k = 0; k < 10; ++k) {
    Node* dot = view->GetClosestDot(1, Floor(k)->EnemyEndPos->position());
    ASSERT_NE(dot, nullptr);
    // The dots of the first leg must stand in floor order in the template: the one nearest the end
    // of lane k has to be child k.
    EXPECT_EQ(dot->GetSiblingIndex(), k);
  }
}

TEST_F(BattleContentWorldTest, AMinuteOfPlayOnTheShippedContent) {
  // Counts the messages of one type for as long as it lives. It must unregister with the same
  // object and method it registered with, or the sender would keep calling into a counter that has
  // left the stack.
  struct Counter {
    explicit Counter(SendType t) : type(t) { Send::RegisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
    ~Counter() { Send::UnregisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
    void On(const Objs& objs) {
      ++count;
      // The type is tested first, because the first argument is an achievement only in that
      // message; the other counter's messages must not be read that way.
      if (type == SendType::AddAchievement && objs[0].As<AchievementType>() == AchievementType::Kill) ++kills;
    }
    SendType type;
    int count = 0;
    int kills = 0;
  };
  RoadControl* road = Floor(0);
  road->Show();
  // Both counters start after the floor is shown, so the counts cover the stepped minute and not
  // what showing it may send.
  Counter payouts(SendType::TempMoneyChange);
  Counter achievements(SendType::AddAchievement);
  // The first payout comes within seconds of the unlock.
  StepSeconds(5.f);
  EXPECT_GT(payouts.count, 0);
  StepSeconds(55.f);
  // One payout is the income per second times the shot's maxTime, so a slower weapon pays more
  // each time.
  const double perShot =
      cul()->GetSecondsProfit(0, 1, 0, 1) * static_cast<double>(road->weaponControl->GetNowShot()->maxTime);
  EXPECT_GT(achievements.kills, 3);
  EXPECT_GT(payouts.count, 40);
  // The balance must be exactly the number of payouts times one payout. This ties the messages to
  // the money: a payout without a message, or a message without its payout, would break the
  // equality, as would a balance that did not start at 0.
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), perShot * payouts.count);
  ExpectNoLoadComplaints();
}

}  // namespace
