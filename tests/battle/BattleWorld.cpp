/*
 * Builds the battle's node trees in code and hands them to the object pool, so battle tests can
 * run on them without loading assets. Small helpers grow paths, effects and animation controllers,
 * and the larger makers combine these into enemies, weapon models, floors and buildings. Each
 * finished template is entered in the pool under its node name as a raw pointer, while the
 * returned vector owns the node. The fixture keeps that vector as a member, and its set-up must
 * run before the level manager is started or a floor is asked for.
 */
#include "BattleWorld.h"

#include "base/ObjectPool.h"
#include "battle/AniProxy.h"
#include "battle/AutoLight.h"
#include "battle/AutoRec.h"
#include "battle/AutoRecycleObj.h"
#include "battle/BulletControl.h"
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
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"

namespace fgtest {

namespace {

using eng::Node;
using eng::Vec3;

// Makes every node of a slash path below root (reusing those that exist) and returns the last.
Node* Path(Node* root, const std::string& path) {
  // An empty path, or one ending in a slash, still yields a last segment with an empty name, so it
  // makes a nameless child and does not return the node reached so far.
  Node* n = root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    Node* next = nullptr;
    // The scan does not stop at a match, so among children of the same name the last one is used.
    for (const auto& c : n->children())
      if (c->name() == seg) next = c.get();
    n = next ? next : n->CreateChild(seg);
    // Leaving here matters: npos + 1 wraps to 0, which would start the path again from its first
    // segment without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return n;
}

// Only the last node of the path gets an effect. Parents that Path creates on the way stay bare,
// so a nested effect needs a call of its own for each level.
eng::ParticleFx* Fx(Node* root, const std::string& path) {
  auto* fx = Path(root, path)->AddComponent<eng::ParticleFx>();
  fx->playOnAwake = false;
  return fx;
}

// Trigger and state share one name, so setting the trigger "Run2" enters the state "Run2". Walk
// has no trigger here. Both strike states carry the "AniOnce" event at 0.4, which AniProxy's node
// receives because it sits beside the Animator.
eng::AnimController EnemyAnim() {
  eng::AnimController c;
  c.AddState("Idle", 1.f, true).SetDefault("Idle");
  c.AddState("Walk", 1.f, true);
  for (const char* s : {"Run1", "Run2"}) {
    c.AddState(s, 0.8f, true);
    c.AddTriggerTransition(s, s);
  }
  for (const char* s : {"Attrack1", "Attrack2"}) {
    c.AddState(s, 1.f, true).AddEvent(s, 0.4f, "AniOnce");
    c.AddTriggerTransition(s, s);
  }
  c.AddState("Death", 1.f, false);
  c.AddTriggerTransition("Death", "Death");
  return c;
}

eng::AnimController DoorAnim() {
  eng::AnimController c;
  c.AddParameter("IsOpen", eng::AnimParamType::Bool);
  c.AddState("Closed", 1.f, true).SetDefault("Closed");
  c.AddState("Open", 0.6f, false);
  c.AddTriggerTransition("Open", "Open");
  return c;
}

// Position i in the list is always node P<i>, so the part numbers that tests compare are both list
// positions and node names.
std::vector<std::string> EnemyParts() {
  std::vector<std::string> paths;
  for (int i = 0; i < 48; ++i) paths.push_back("Enemy/Enemy02/Parts/P" + std::to_string(i));
  return paths;
}

// The living enemy and the fallen figure share the same tree and part list and differ only in the
// component on the root. That is why one part number means the same piece on both.
std::unique_ptr<Node> MakeEnemy(const std::string& name, bool living) {
  auto root = std::make_unique<Node>(name);
  Node* animated = Path(root.get(), "Enemy/Enemy02");
  animated->AddComponent<eng::Animator>()->SetController(EnemyAnim());
  animated->AddComponent<AniProxy>();
  auto parts = EnemyParts();
  for (const auto& p : parts) Path(root.get(), p);
  if (living) {
    auto* e = root->AddComponent<EnemyControl>();
    e->WeaponPaths = parts;
  } else {
    auto* v = root->AddComponent<EnemyView>();
    v->WeaponPaths = parts;
  }
  return root;
}

// The component is the same for each model; the child paths differ by case. A number outside 0 to
// 4 would give a model with no turret below it.
void AddModel(Node* weapon, int m) {
  Node* model = weapon->CreateChild("Model" + std::to_string(m));
  model->AddComponent<ShotControl>();
  switch (m) {
    case 0:
      Path(model, "weapon01/Base/Turret/BulletF");
      for (int i = 0; i < 5; ++i) Path(model, "weapon01/Base/Turret/BulletSum/Shell" + std::to_string(i));
      break;
    case 1:
      Path(model, "weapon06/Base/Turret/Barrel/BulletF");
      Fx(model, "weapon06/Base/Turret/Barrel/Muzzle_1");
      break;
    case 2:
      Path(model, "weapon03/Base/Null");
      Path(model, "weapon03/Base/Barrel/BulletF");
      Fx(model, "weapon03/Base/Barrel/weapon5_3");
      Fx(model, "weapon03/Base/Barrel/weapon5_3/Sparks");
      Fx(model, "weapon03/Base/Barrel/weapon5_3/Flare");
      break;
    case 3:
      Path(model, "weapon04/weapon04/Base/Turret");
      Path(model, "weapon04/weapon04/Base/BulletF");
      break;
    case 4:
      for (int i = 0; i < 4; ++i) {
        std::string e = "weapon05/Base/Turret/weapon5_3_" + std::to_string(i);
        Fx(model, e);
        Fx(model, e + "/Sparks");
        Fx(model, e + "/Flare");
        // The four barrels stand side by side one unit apart, at x = -1.5, -0.5, 0.5 and 1.5.
        Path(model, e + "/BulletF")->SetLocalPosition(Vec3(-1.5f + i, 1.f, 1.f));
      }
      break;
  }
}

std::unique_ptr<Node> MakeBuilding(int world) {
  auto root = std::make_unique<Node>("BackGround" + std::to_string(world));
  Node* one = Path(root.get(), "house/RoadF/RoadOne");
  // Floors are stacked 12 units apart and named by their zero-based number, so Road0 is at height
  // 0 and Road9 at 108.
  for (int bh = 0; bh < 10; ++bh) {
    auto floor = MakeFloorTemplate();
    floor->SetName("Road" + std::to_string(bh));
    floor->SetLocalPosition(Vec3(0.f, 12.f * bh, 0.f));
    one->AddChild(std::move(floor));
  }
  Path(root.get(), "house/EndDot/EnemySum");
  // Four legs leading away from the building, two points each.
  for (int leg = 1; leg <= 4; ++leg) {
    Node* group = Path(root.get(), std::string("house/EndDot/Dot").append(std::to_string(leg)));
    for (int k = 0; k < 2; ++k) {
      Node* p = group->CreateChild(std::string("P").append(std::to_string(k)));
      // Leg 1 has its points at x = 20 and leg 4 at x = 50, each with z = 0 and z = 4.
      p->SetLocalPosition(Vec3(10.f + 10.f * leg, 0.f, 4.f * k));
    }
  }
  return root;
}

void Register(std::vector<std::unique_ptr<Node>>& out, std::unique_ptr<Node> n) {
  // The pointer must be taken before the move below, which leaves n empty.
  ObjectPool::Instance()->GODic[n->name()].reset(n.get());
  out.push_back(std::move(n));
}

}  // namespace

std::unique_ptr<Node> MakeFloorTemplate() {
  auto floor = std::make_unique<Node>("Road");
  floor->AddComponent<RoadControl>();
  Node* weapon = floor->CreateChild("Weapon");
  weapon->AddComponent<WeaponControl>();
  for (int m = 0; m < 5; ++m) AddModel(weapon, m);
  Path(floor.get(), "UI/productLineUI");
  Path(floor.get(), "LockUI/FactoryUI");
  // The lane as the shipped floors lay it: along X, spread sideways in the floor plane, at half size.
  Node* lane = Path(floor.get(), "Enemy");
  // These settings reach StartPos, EndPos and Dot because Path finds this same "Enemy" node again.
  // At half size, the local x of -54 is 27 units along the floor, and a turn about X leaves that
  // axis alone.
  lane->SetLocalEulerAngles(Vec3(-90.f, 0.f, 0.f));
  lane->SetLocalScale(Vec3(0.5f));
  Path(floor.get(), "Enemy/StartPos")->SetLocalPosition(Vec3(-54.f, 0.f, 0.f));
  Path(floor.get(), "Enemy/EndPos");
  Path(floor.get(), "Enemy/Dot");
  Path(floor.get(), "FlyMoneyF");
  for (int w = 1; w <= 2; ++w) {
    Node* door = Path(floor.get(), "DoorPos/Door" + std::to_string(w));
    door->AddComponent<DoorControl>();
    Path(door, "D03")->AddComponent<eng::Animator>()->SetController(DoorAnim());
    Fx(door, "Smoke_Attack");
    Fx(door, "Smoke_open");
  }
  return floor;
}

std::vector<std::unique_ptr<Node>> BuildBattleTemplates() {
  std::vector<std::unique_ptr<Node>> out;
  Register(out, MakeBuilding(1));
  Register(out, MakeBuilding(2));
  for (int w = 1; w <= 2; ++w) {
    Register(out, MakeEnemy("EnemyDot_" + std::to_string(w), true));
    Register(out, MakeEnemy("EnemyEnd_" + std::to_string(w), false));
  }
  for (int m = 0; m < 5; ++m) {
    auto b = std::make_unique<Node>("Bullet_" + std::to_string(m));
    b->AddComponent<BulletControl>();
    // Only model 3's projectile carries effects, nested three deep.
    if (m == 3) {
      Fx(b.get(), "Bullet");
      Fx(b.get(), "Bullet/Derbis");
      Fx(b.get(), "Bullet/Derbis/Lightning");
    }
    Register(out, std::move(b));
  }
  for (const char* name : {"Bullet_2E", "Bullet_3E", "Bullet_4E"}) {
    auto e = std::make_unique<Node>(name);
    e->AddComponent<AutoRec>()->time = 0.5f;
    Fx(e.get(), "Ring");
    Register(out, std::move(e));
  }
  auto arc = std::make_unique<Node>("Bullet_3A");
  arc->AddComponent<AutoLight>();
  Fx(arc.get(), "Bolt");
  Register(out, std::move(arc));
  auto money = std::make_unique<Node>("money");
  money->AddComponent<FlyMoney>();
  money->CreateChild("Text")->AddComponent<eng::Text>();
  Register(out, std::move(money));
  auto tip = std::make_unique<Node>("TipBG");
  tip->AddComponent<AutoRecycleObj>();
  tip->CreateChild("Text")->AddComponent<eng::Text>();
  Register(out, std::move(tip));
  auto camera = std::make_unique<Node>("Camera");
  camera->SetLocalPosition(Vec3(0.f, 40.f, -120.f));
  Register(out, std::move(camera));
  return out;
}

void BattleWorldTest::SetUp() {
  BattleTest::SetUp();
  // Held by the fixture because the pool entries point into these nodes.
  templates = BuildBattleTemplates();
}

void BattleWorldTest::StartGame() { LevelMgr::Instance()->Init(); }

void BattleWorldTest::UnlockFloors(int n) {
  // The range includes n: 2 visits floors 0, 1 and 2. A floor in any state other than Lock is
  // passed over.
  for (int bh = 0; bh <= n; ++bh) {
    RoadControl* road = Floor(bh);
    if (road->lockCdt != LockCdt::Lock) continue;
    road->Show();
  }
}

RoadControl* BattleWorldTest::Floor(int bh, int world) {
  RoadMgr* roads = RoadMgr::Instance();
  // World 0 stands for the current one. Worlds count from 1 and the list from 0, so world 2 is
  // entry 1; the index is not checked, so the worlds must have been set up first.
  int w = world == 0 ? roads->level : world;
  return roads->roadMsgSums[w - 1].GetControl(bh);
}

}  // namespace fgtest
