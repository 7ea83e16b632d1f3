/*
 * Flies one pooled projectile from the muzzle to a fixed point and settles the hit when its clock
 * runs out. OnStart works out the flight time, StartBattle arms the clock, and Update moves the
 * node until nowTime reaches maxTime. The landing then runs in a fixed order: effects and damage,
 * then the payout and removal from the turret's list, then the reset that returns the node to the
 * pool. The payout reads DirectDamage, ShowFlyMoneyPos and profitTime, so the reset must stay
 * last.
 */
#include "battle/BulletControl.h"

#include "base/SoundMgr.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "base/ObjectPool.h"
#include "battle/AutoLight.h"
#include "battle/AutoRec.h"
#include "battle/BattleLinks.h"
#include "battle/CulMgr.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "progression/AutoRewardMgr.h"

BulletControl::BulletControl(const BulletControl& other)
    : eng::ComponentT<BulletControl>(other), BulletControlSettings(other) {}

// Must run before StartBattle. profitTime is not an argument and Clear zeroes it, so a paying shot
// needs it assigned separately before landing.
void BulletControl::OnStart(int _bh, const eng::Vec3& _EndPos, ShotControl* _shotControl, RoadControl* _roadControl,
                            eng::Node* _BulletF, bool _showFlyMoney, float _speed) {
  bh = _bh;
  showFlyMoney = _showFlyMoney;
  shotControl = _shotControl;
  roadControl = _roadControl;
  BulletF = _BulletF;
  FinallyPos = _EndPos;
  // The step within a band of five floor levels: level 5 gives 4, level 6 gives 0, level 7 gives
  // 1.
  weaponlv = roadControl ? (roadControl->RoadLV() - 1) % 5 : 0;
  if (bh == 3) {
    for (const char* p : {"Bullet", "Bullet/Derbis", "Bullet/Derbis/Lightning"}) {
      eng::Node* n = node()->Find(p);
      if (auto* fx = n ? n->GetComponent<eng::ParticleFx>() : nullptr) FxPar.push_back(fx);
    }
  }
  // The boost is read once, at launch, so a change during the flight does not alter this shot.
  speed = Initspeed * _speed * (AutoRewardMgr::Instance()->BoostOpen() ? 2.f : 1.f);
  eng::Vec3 muzzle = BulletF ? BulletF->position() : node()->position();
  eng::Vec3 start = roadControl && roadControl->EnemyStartPos ? roadControl->EnemyStartPos->position() : muzzle;
  // This distance is the yardstick for the flight time: with MinLen 10, NowLen 5 and maxTimeInit 1
  // the flight lasts 0.5 on the clock.
  MinLen = eng::Distance(start, muzzle);
  NowLen = eng::Distance(FinallyPos, muzzle);
  // A start point at the muzzle would make the flight endless; such a shot takes the base length.
  maxTime = MinLen > 0.f ? NowLen * maxTimeInit / MinLen : maxTimeInit;
}

void BulletControl::StartBattle() {
  for (auto* fx : FxPar)
    if (fx) fx->Play();
  IsBattle = true;
}

void BulletControl::Update() {
  if (!IsBattle || isStopTrack) return;
  // The landing waits for the frame after the clock passes maxTime. The last move can therefore
  // overshoot: 0.98 plus a step of 0.05 gives a Rate of 1.03 when maxTime is 1.
  if (nowTime < maxTime) {
    nowTime += eng::Time::deltaTime() * speed;
    SetPos();
  } else {
    ShowEndFx();
    ClearList();
    Clear();
  }
}

void BulletControl::SetPos() {
  Rate = maxTime > 0.f ? nowTime / maxTime : 1.f;
  eng::Vec3 p0 = BulletF ? BulletF->position() : node()->position();
  // The piercing models strike the strip behind their nose, so they always face their target;
  // the others face it only to look the way they fly, which a run that never draws leaves out.
  if (bh == 0 || bh == 1 || !BattleLinks::Screenless()) node()->LookAt(FinallyPos);
  eng::Vec3 p = p0 + (FinallyPos - p0) * Rate;
  if (bh == 2) {
    // A tent that peaks at Hight halfway, then flattened by the root: with Hight 100 the lift is
    // 10 at Rate 0.5 and about 7.1 at 0.25. Past Rate 1 it turns negative, and the test below
    // keeps that from the root.
    float h = Hight * (1.f - 2.f * std::fabs(Rate - 0.5f));
    if (h > 0.f) p.y += std::sqrt(h);
  }
  node()->SetPosition(p);
}

void BulletControl::ShowEndFx() {
  SoundMgr::Instance()->PlaySound("hit");
  static const char* kFx[5] = {nullptr, nullptr, "Bullet_2E", "Bullet_3E", "Bullet_4E"};
  static const float kHeight[5] = {0.f, 0.f, 0.f, 1.f, 0.f};
  // The flash, the impact and the arcs only show where the shot landed: a run that never draws
  // a frame leaves them out (none of them touches the fight, the money or the random draws).
  const bool shown = !BattleLinks::Screenless();
  // Every landing flashes where it hit, whatever the model's own impact.
  if (eng::Node* flash = shown ? ObjectPool::Instance()->GetGO("Fx", "HitFlash", nullptr, false) : nullptr) {
    eng::Vec3 at = node()->position();
    flash->SetPosition(eng::Vec3(at.x, std::max(at.y, 1.f), at.z));
    if (auto* rec = flash->GetComponent<AutoRec>()) rec->OnStart();
  }
  if (bh == 0 || bh == 1) {
    SetRearing(bh);
    return;
  }
  if (bh < 2 || bh > 4) return;
  eng::Node* fx = shown ? ObjectPool::Instance()->GetGO("Bullet", kFx[bh], nullptr, false) : nullptr;
  // Damage comes before the null test, so a run without drawing, or a pool with no effect to give,
  // still hurts the enemies.
  SetSputtering(bh);
  if (!fx) return;
  eng::Vec3 p = node()->position();
  fx->SetPosition(eng::Vec3(p.x, kHeight[bh], p.z));
  if (auto* rec = fx->GetComponent<AutoRec>()) rec->OnStart();
}

// Strikes enemies behind the nose, within limit to either side and within range overall. With
// limit 1 and range 4, an enemy 3 behind and 0.5 aside is hit, while one just ahead is skipped.
void BulletControl::SetRearing(int m) {
  if (!roadControl) return;
  const CulMgr* cul = CulMgr::Instance();
  if (m < 0 || static_cast<size_t>(m) >= cul->bulletAttrs.size()) return;
  const float limit = cul->bulletAttrs[m].BulletSputteringRangeLimit;
  const eng::Vec3 fw = node()->forward();
  const eng::Vec3 rt = node()->right();
  const eng::Vec3 p = node()->position();
  // A hit may take the enemy off the floor's list: walk a copy.
  std::vector<EnemyControl*>& enemies = hitScratch_;
  enemies.assign(roadControl->enemyControls.begin(), roadControl->enemyControls.end());
  for (EnemyControl* e : enemies) {
    eng::Vec3 d = e->node()->position() - p;
    if (glm::dot(fw, d) > 0.f) continue;
    if (std::fabs(glm::dot(rt, d)) > limit) continue;
    if (glm::length(d) > cul->GetBulletSputteringRange(m, weaponlv)) continue;
    e->DirectAttrack(cul->GetBulletSputteringDamage(m, weaponlv), false);
    // The last enemy struck decides where the money appears. Splash models leave this false, so
    // theirs appears at the projectile.
    DirectDamage = true;
    ShowFlyMoneyPos = e->node()->position();
  }
}

void BulletControl::SetSputtering(int m) {
  if (!roadControl) return;
  const CulMgr* cul = CulMgr::Instance();
  const eng::Vec3 p = node()->position();
  std::vector<EnemyControl*>& enemies = hitScratch_;
  enemies.assign(roadControl->enemyControls.begin(), roadControl->enemyControls.end());
  std::vector<eng::Vec3>& arcs = arcScratch_;
  arcs.clear();
  const bool arcsShown = m == 3 && !BattleLinks::Screenless();
  for (EnemyControl* e : enemies) {
    eng::Vec3 ep = e->node()->position();
    if (eng::Distance(ep, p) > cul->GetBulletSputteringRange(m, weaponlv)) continue;
    // The place is noted before the hit, so the arcs drawn after the loop need no enemy pointer.
    if (arcsShown) arcs.push_back(ep);
    e->DirectAttrack(cul->GetBulletSputteringDamage(m, weaponlv), false);
  }
  for (const eng::Vec3& target : arcs) {
    eng::Node* arc = ObjectPool::Instance()->GetGO("Bullet", "Bullet_3A", nullptr, false);
    if (auto* light = arc ? arc->GetComponent<AutoLight>() : nullptr) light->OnStart(p, target, 0.5f, 2.f);
  }
}

void BulletControl::ClearList() {
  if (roadControl && showFlyMoney)
    roadControl->ShowFlyMoney(DirectDamage ? ShowFlyMoneyPos : node()->position(), profitTime);
  if (shotControl) {
    auto& list = shotControl->bulletControls;
    // Erasing invalidates the iterator, so the walk stops at the first match.
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == this) {
        list.erase(it);
        break;
      }
    }
  }
}

// The owner pointers keep their old values until the next OnStart. IsBattle being false stops
// Update from using them meanwhile.
void BulletControl::Clear() {
  isStopTrack = false;
  IsBattle = false;
  DirectDamage = false;
  Rate = 0.f;
  nowTime = 0.f;
  maxTime = 1.f;
  speed = Initspeed;
  profitTime = 0.f;
  FinallyPos = BulletF ? BulletF->position() : node()->position();
  for (auto* fx : FxPar)
    if (fx) fx->Stop();
  FxPar.clear();
  ObjectPool::Instance()->Recycle(node(), true);
}
