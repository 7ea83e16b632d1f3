/*
 * Drives one pooled enemy along its floor from spawn to death or escape, and picks the model parts
 * and animation triggers that make up its look. A floor calls OnStart and then StartBattle; from
 * then on Update turns elapsed time into a position, and the floor's door decides whether the walk
 * goes through to the end or halts for a strike. Shots arrive through DirectAttrack. A kill and an
 * escape end alike: leave the floor's list, pass the node to the background manager, then Clear
 * back into the pool.
 */
#include "battle/EnemyControl.h"

#include <algorithm>

#include "base/SoundMgr.h"

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "base/PlayStats.h"
#include "base/Send.h"
#include "battle/AniProxy.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "progression/AutoRewardMgr.h"
#include "refdata/RefEnums.h"

namespace {

// One floor's look: indices into the part list for world 1 and for the other worlds, plus the
// names of two animation triggers.
struct ModelRow {
  std::vector<int> world1;
  std::vector<int> other;
  const char* run;
  const char* attack;
};

// The row number is the floor. Floor 4, for example, shows parts 4, 30 and 20 in world 1 and 10,
// 36 and 20 elsewhere. EnemyModel hands out spans into these vectors, so the table must stay
// constant and outlive the figures.
const ModelRow kModelTable[10] = {
    {{23}, {23}, "Run1", "Attrack1"},
    {{25}, {25}, "Run1", "Attrack1"},
    {{26, 0}, {26, 0}, "Run1", "Attrack1"},
    {{24, 0, 19}, {24, 0, 19}, "Run2", "Attrack2"},
    {{4, 30, 20}, {10, 36, 20}, "Run1", "Attrack1"},
    {{39, 0, 21}, {39, 0, 21}, "Run1", "Attrack1"},
    {{2, 28, 22}, {8, 34, 22}, "Run1", "Attrack1"},
    {{43, 0, 45}, {43, 0, 45}, "Run1", "Attrack1"},
    {{32, 0, 46}, {38, 0, 46}, "Run2", "Attrack2"},
    {{41, 15, 47}, {41, 15, 47}, "Run1", "Attrack1"},
};

}  // namespace

EnemyModel EnemyModel::For(int n, int world) {
  EnemyModel m;
  // A floor outside the table gets no parts and valid false; Apply then hides what was shown, and
  // callers keep their former trigger names.
  if (n < 0 || n > 9) return m;
  const ModelRow& row = kModelTable[n];
  m.valid = true;
  m.parts = world == 1 ? std::span<const int>(row.world1) : std::span<const int>(row.other);
  m.run = row.run;
  m.attack = row.attack;
  return m;
}

namespace {

// Shows exactly the parts of `row`: hides the others (only those `shown` shows, when it knows),
// leaving a part the row shows as it is rather than hiding and showing it again.
void ShowParts(const std::vector<eng::Node*>& weapons, std::span<const int> row, EnemyModel::Shown* shown) {
  auto part = [&](int p) { return p >= 0 && static_cast<size_t>(p) < weapons.size() ? weapons[p] : nullptr; };
  auto hide = [&](int p) {
    if (std::find(row.begin(), row.end(), p) != row.end()) return;
    if (eng::Node* w = part(p)) w->SetActive(false);
  };
  if (shown && shown->known) {
    for (int p : shown->parts) hide(p);
  } else {
    for (size_t i = 0; i < weapons.size(); ++i) hide(static_cast<int>(i));
  }
  for (int p : row)
    if (eng::Node* w = part(p)) w->SetActive(true);
  if (shown) *shown = {true, row};
}

}  // namespace

EnemyModel EnemyModel::Apply(const std::vector<eng::Node*>& weapons, int n, int world, Shown* shown) {
  EnemyModel m = For(n, world);
  ShowParts(weapons, m.parts, shown);
  return m;
}

void EnemyModel::HideAll(const std::vector<eng::Node*>& weapons, Shown* shown) { ShowParts(weapons, {}, shown); }

std::vector<eng::Node*> EnemyModel::FindParts(const eng::Node* root, const std::vector<std::string>& paths) {
  std::vector<eng::Node*> out;
  out.reserve(paths.size());
  // A missing child keeps its slot as nullptr, so the table's indices still match the paths.
  for (const auto& p : paths) out.push_back(root ? root->Find(p) : nullptr);
  return out;
}

// ---------------------------------------------------------------- EnemyControl

EnemyControl::EnemyControl(const EnemyControl& other)
    : eng::ComponentT<EnemyControl>(other), EnemyControlSettings(other) {}

void EnemyControl::LoadFields(const eng::Fields& f) {
  if (f.Has("Weapons")) WeaponPaths = f.GetStrings("Weapons");
  wallYOffset = f.GetFloat("wallYOffset", wallYOffset);
}

void EnemyControl::Awake() { FindWeapons(); }

void EnemyControl::FindWeapons() {
  // Unequal sizes mean the lookup has not run yet, so Awake and OnStart can both call this.
  if (Weapons.size() != WeaponPaths.size()) Weapons = EnemyModel::FindParts(node(), WeaponPaths);
}

void EnemyControl::OnStart(int _bh, float offsetY, int _health, eng::Node* _StartPos, eng::Node* _EndPos,
                           RoadControl* _roadControl, float _speed) {
  bh = _bh;
  InitY = offsetY;
  health = _health;
  StartPos = _StartPos;
  EndPos = _EndPos;
  roadControl = _roadControl;
  Initspeed = _speed;
  const CulMgr* cul = CulMgr::Instance();
  StartPosLocal = StartPos ? StartPos->localPosition() : eng::Vec3(0.f);
  EndPosLocal = (EndPos ? EndPos->localPosition() : eng::Vec3(0.f)) + eng::Vec3(cul->WeaponAttackRangeMin, 0.f, 0.f);
  eng::Node* animated = node()->Find("Enemy/Enemy02");
  AniEnemy = animated ? animated->GetComponent<eng::Animator>() : nullptr;
  aniProxy = animated ? animated->GetComponent<AniProxy>() : nullptr;
  // The walk, the run and the strikes only show: a run that never draws a frame leaves the
  // animation still (its one event, a strike on the door, does nothing to the door).
  if (AniEnemy) {
    const bool shown = !BattleLinks::Screenless();
    AniEnemy->SetEnabled(shown);
    if (!shown) {
      AniEnemy = nullptr;
      aniProxy = nullptr;
    }
  }
  FindWeapons();
  // InitMsg needs the proxy found above, and StartBattle needs the trigger name that SetModel
  // fills in.
  LoadData();
  InitMsg();
  SetModel();
}

void EnemyControl::LoadData() {
  const CulMgr* cul = CulMgr::Instance();
  maxTime = cul->EnemyMaxTime;
  wallOffset = cul->EnemywallOffset;
  // The walking rate is recomputed every frame from the spawn factor; this draw does not last.
  speed = cul->EnemySpeed * (1.f + eng::Random::Range(-cul->EnemySpeedOffset, cul->EnemySpeedOffset));
}

void EnemyControl::InitMsg() {
  if (aniProxy) aniProxy->AniAction.Add(this, [this] { OnceAttrackTrue(); });
}

void EnemyControl::ClearMsg() {
  if (aniProxy) aniProxy->AniAction.Remove(this);
}

void EnemyControl::SetModel() {
  nowNum = bh;
  // The parts only decide how the enemy looks: a run that never draws a frame shows none.
  EnemyModel m;
  if (BattleLinks::Screenless()) {
    EnemyModel::HideAll(Weapons, &shownParts);
    m = EnemyModel::For(nowNum, CurrentWorld::GameLv());
  } else {
    m = EnemyModel::Apply(Weapons, nowNum, CurrentWorld::GameLv(), &shownParts);
  }
  if (!m.valid) return;
  AniStrRun = m.run;
  AniStrAttrack = m.attack;
  AniStrDeath = m.death;
}

void EnemyControl::StartBattle() {
  IsBattle = true;
  if (AniEnemy) {
    AniEnemy->Play("Walk", 0);
    AniEnemy->SetTrigger(AniStrRun);
  }
  // Leaving Ready is what opens the enemy to damage, as DirectAttrack ignores a Ready one.
  enemyCdt = EnemyCdt::FirstGo;
}

void EnemyControl::Update() {
  if (!IsBattle || !roadControl) return;
  // With maxTime 10, a runner (Initspeed 2) under the boost moves at speed 4 and crosses in 2.5
  // seconds.
  speed = AutoRewardMgr::Instance()->BoostOpen() ? 2.f * Initspeed : Initspeed;
  if (roadControl->wallCdt() == WallCdt::None) {
    if (nowTime < maxTime) {
      nowTime += eng::Time::deltaTime() * speed;
      SetPos();
    } else {
      roadControl->DecreaseThreat(1);
      // ClearList needs roadControl and the background manager needs the node, so both come before
      // Clear, which drops the one and recycles the other.
      ClearList();
      BackGroundMgr::Instance()->AddEnemyEnd(node(), nowNum);
      Clear();
    }
    return;
  }
  // Behind a closed door the walk stops at maxTime x wallOffset, 9.5 of 10 by default. The
  // open-door branch above does not look at the state, so an enemy already striking walks on from
  // there once the door opens.
  if (enemyCdt != EnemyCdt::FirstGo) return;
  if (nowTime < maxTime * wallOffset) {
    nowTime += eng::Time::deltaTime() * speed;
    SetPos();
  } else {
    OnceAttrack();
  }
}

void EnemyControl::SetPos() {
  Rate = nowTime / maxTime;
  eng::Vec3 p = node()->localPosition();
  float sx = StartPos ? StartPos->localPosition().x : 0.f;
  float ex = EndPos ? EndPos->localPosition().x : 0.f;
  p.x = sx + Rate * (ex - sx);
  // The spawn offset shrinks on the way: with InitY 2 and wallYOffset 1.2 it runs from 2.4 at Rate
  // 0 to 0.4 at Rate 1.
  p.y = InitY * (wallYOffset - Rate);
  node()->SetLocalPosition(p);
}

void EnemyControl::OnceAttrack() {
  enemyCdt = EnemyCdt::Attrack;
  if (AniEnemy) AniEnemy->SetTrigger(AniStrAttrack);
}

void EnemyControl::OnceAttrackTrue() {
  if (roadControl) roadControl->WallDamage(1);
}

void EnemyControl::DirectAttrack(int Damage, bool /*IsDirect*/) {
  // An enemy cleared into the pool is Ready, so a shot landing late neither counts nor kills it
  // twice.
  if (enemyCdt == EnemyCdt::Ready) return;
  Send::SendMsg(SendType::MissionValueAdd, MissionType::Attack, 1.0, bh);
  health -= Damage;
  if (health > 0) return;
  if (roadControl) roadControl->AddThreat(3);
  PlayStats::EnemyDefeated(bh, CurrentWorld::GameLv());
  Send::SendMsg(SendType::AddAchievement, AchievementType::Kill, 1);
  // Floors 0 to 9 map to achievement values 2 to 11, counted beside the general Kill.
  if (bh >= 0 && bh <= 9) Send::SendMsg(SendType::AddAchievement, static_cast<AchievementType>(bh + 2), 1);
  ClearList();
  SoundMgr::Instance()->PlaySound("death");
  BackGroundMgr::Instance()->AddEnemyDeath(node(), nowNum);
  Clear();
}

void EnemyControl::ClearList() {
  if (!roadControl) return;
  auto& list = roadControl->enemyControls;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      return;
    }
  }
}

// Puts the enemy back to its unspawned state. It does not touch the floor's list, so the caller
// takes it out first: through ClearList here, or by moving the whole list away in
// RoadControl::Clear.
void EnemyControl::Clear() {
  IsBattle = false;
  health = 2;
  Rate = 0.f;
  nowTime = 0.f;
  speed = Initspeed;
  ClearMsg();
  if (AniEnemy) {
    AniEnemy->StopPlayback();
    AniEnemy->Rebind();
    AniEnemy->node()->SetLocalPosition(eng::Vec3(0.f));
    AniEnemy->node()->SetLocalEulerAngles(eng::Vec3(0.f));
  }
  roadControl = nullptr;
  enemyCdt = EnemyCdt::Ready;
  ObjectPool::Instance()->Recycle(node(), true);
}
