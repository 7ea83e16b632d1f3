/*
 * Runs a floor's turret: it loads, turns to an enemy, fires and starts the bullets. SetView finds
 * the model's parts for the floor number bh and sets the firing interval, and StartBattle lets
 * Update begin counting. A full count calls OnceShot, which turns the turret, and the end of that
 * turn calls TrueShot, which plays the effects and sends bullets through AddBullet. BulletF, the
 * node shots leave from, is shared by these steps and changes with each shot on floor 4. Clear
 * empties the part lists, so SetView has to run again before the next battle.
 */
#include "battle/ShotControl.h"
#include "base/SoundMgr.h"

#include <glm/geometric.hpp>

#include "base/ObjectPool.h"
#include "battle/AutoRec.h"
#include "battle/BattleLinks.h"
#include "battle/BulletControl.h"
#include "battle/CulMgr.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tw.h"

namespace {

eng::ParticleFx* FxAt(eng::Node* root, const std::string& path) {
  eng::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetComponent<eng::ParticleFx>() : nullptr;
}

void PlayAll(const std::vector<eng::ParticleFx*>& list) {
  for (auto* fx : list)
    if (fx) fx->Play();
}

void StopAll(const std::vector<eng::ParticleFx*>& list) {
  for (auto* fx : list)
    if (fx) fx->Stop();
}

}  // namespace

// Copies the component base and the settings only; members declared in ShotControl itself start
// from their own initialisers.
ShotControl::ShotControl(const ShotControl& other) : eng::ComponentT<ShotControl>(other), ShotControlSettings(other) {}

void ShotControl::OnStart(int _bh, RoadControl* _roadControl) {
  bh = _bh;
  roadControl = _roadControl;
}

void ShotControl::StartBattle() {
  // A model that takes over (new floor, next band of levels) fires at the upgraded rate at once.
  Initspeed = CulMgr::Instance()->GetWeaponAttackRate();
  IsBattle = true;
}

int ShotControl::WeaponLevel() const {
  return roadControl ? CulMgr::Instance()->RoadLv2WeaponLv(roadControl->RoadLV()) : 0;
}

void ShotControl::SetView(int Grade) {
  eng::Node* self = node();
  // Found afresh on every call (each level-up within a band): lists start empty so that no part
  // is listed twice.
  BulletPar.clear();
  ShowModelFxChild.clear();
  switch (bh) {
    case 0:
      Turret = self->Find("weapon01/Base/Turret");
      BulletF = self->Find("weapon01/Base/Turret/BulletF");
      ShowModelFx = self->Find("weapon01/Base/Turret/BulletSum");
      if (ShowModelFx)
        for (const auto& c : ShowModelFx->children()) ShowModelFxChild.push_back(c.get());
      break;
    case 1:
      Turret = self->Find("weapon06/Base/Turret");
      BulletF = self->Find("weapon06/Base/Turret/Barrel/BulletF");
      if (auto* fx = FxAt(self, "weapon06/Base/Turret/Barrel/Muzzle_1")) BulletPar.push_back(fx);
      ShowModelFx = self->Find("weapon06/Base/Turret/Barrel");
      break;
    case 2:
      Turret = self->Find("weapon03/Base/Null");
      BulletF = self->Find("weapon03/Base/Barrel/BulletF");
      for (const char* p : {"weapon03/Base/Barrel/weapon5_3", "weapon03/Base/Barrel/weapon5_3/Sparks",
                            "weapon03/Base/Barrel/weapon5_3/Flare"})
        if (auto* fx = FxAt(self, p)) BulletPar.push_back(fx);
      ShowModelFx = nullptr;
      break;
    case 3:
      Turret = self->Find("weapon04/weapon04/Base/Turret");
      BulletF = self->Find("weapon04/weapon04/Base/BulletF");
      break;
    case 4: {
      Turret = self->Find("weapon05/Base/Turret");
      BulletNow = 0;
      BulletPars1.clear();
      BulletPars2.clear();
      BulletPars3.clear();
      BulletFs.clear();
      for (int i = 0; i < 4; ++i) {
        // A missing barrel is stored as null in all four lists, so they stay equally long and
        // BulletNow picks the same barrel in each.
        eng::Node* e = self->Find("weapon05/Base/Turret/weapon5_3_" + std::to_string(i));
        BulletPars1.push_back(e ? e->GetComponent<eng::ParticleFx>() : nullptr);
        BulletPars2.push_back(FxAt(e, "Sparks"));
        BulletPars3.push_back(FxAt(e, "Flare"));
        BulletFs.push_back(e ? e->Find("BulletF") : nullptr);
      }
      BulletF = BulletFs[BulletNow];
      break;
    }
    default: break;
  }
  const CulMgr* cul = CulMgr::Instance();
  maxTime = cul->GetWeaponSpeed(bh, Grade);
  // A damage of 30 every 1.5 seconds gives 20; an interval of zero gives 0 and avoids the
  // division.
  DamagePerSecond = maxTime > 0.f ? static_cast<float>(cul->GetBulletDamage(bh)) / maxTime : 0.f;
}

void ShotControl::Update() {
  if (IsBattle) {
    speed = Initspeed * CulMgr::Instance()->GetSpeedBoostFactor();
    // Time is counted at the turret's speed: with maxTime 3 and speed 2 the count fills in about
    // 1.5 seconds. It restarts even when OnceShot finds no enemy, so the next attempt comes a full
    // interval later.
    if (nowTime < maxTime) {
      nowTime += eng::Time::deltaTime() * speed;
    } else {
      OnceShot(maxTime);
      nowTime = 0.f;
    }
  }
  if (IsRotateBarrel && ShowModelFx) ShowModelFx->Rotate(eng::Vec3(0.f, 0.f, 1.f));
}

void ShotControl::OnceShot(float shotTime) {
  if (!roadControl) return;
  EnemyControl* target = roadControl->GetClosetEnemy(node()->position());
  if (!target) return;
  // The aim point is fixed before the turn. TrueShot uses this point and ignores the enemy
  // pointer, so the shot goes there even if the enemy has moved on or is gone.
  eng::Vec3 EndPos = target->node()->position();
  if (Turret) {
    LookTween = eng::Tw::LookAt(Turret, EndPos, LookTime).OnComplete([this, target, EndPos, shotTime] {
      TrueShot(target, EndPos, shotTime);
    });
  } else {
    TrueShot(target, EndPos, shotTime);
  }
  LookView(true);
}

void ShotControl::LookView(bool active) {
  if (bh == 0) {
    if (ShowModelFx) ShowModelFx->SetActive(active);
    int w = WeaponLevel();
    // Piece i appears from weapon level i upwards: level 2 shows pieces 0, 1 and 2.
    for (size_t i = 0; i < ShowModelFxChild.size(); ++i)
      if (ShowModelFxChild[i]) ShowModelFxChild[i]->SetActive(w >= static_cast<int>(i));
  } else if (bh == 1) {
    if (active) {
      PlayAll(BulletPar);
      IsRotateBarrel = true;
    } else {
      StopAll(BulletPar);
      IsRotateBarrel = false;
    }
  }
}

void ShotControl::TrueShot(EnemyControl* /*enemyControl*/, const eng::Vec3& Endpos, float shotTime) {
  switch (bh) {
    case 0:
      if (ShowModelFx) ShowModelFx->SetActive(false);
      break;
    case 1: IsRotateBarrel = false; break;
    case 2: PlayAll(BulletPar); break;
    case 4:
      // The check against BulletFs covers the three effect lists too, as SetView fills them
      // together.
      if (BulletNow >= 0 && static_cast<size_t>(BulletNow) < BulletFs.size()) {
        if (auto* fx = BulletPars1[BulletNow]) fx->Play();
        if (auto* fx = BulletPars2[BulletNow]) fx->Play();
        if (auto* fx = BulletPars3[BulletNow]) fx->Play();
        // Set before the flash and the bullets below, which both start from BulletF.
        BulletF = BulletFs[BulletNow];
      }
      break;
    default: break;
  }
  // Every turret flashes at its nose as it fires (where a frame is ever drawn to show it).
  if (BulletF && !BattleLinks::Screenless())
    if (eng::Node* flash = ObjectPool::Instance()->GetGO("Fx", "MuzzleFlash", nullptr, false)) {
      flash->SetPosition(BulletF->position());
      if (auto* rec = flash->GetComponent<AutoRec>()) rec->OnStart();
    }
  // The centre bullet; it alone is passed true for showFlyMoney, the side bullets get false.
  AddBullet(bh, shotTime, Endpos, true);
  SoundMgr::Instance()->PlaySound("shot" + std::to_string(bh));
  const CulMgr* cul = CulMgr::Instance();
  if (bh >= 0 && static_cast<size_t>(bh) < cul->bulletAttrs.size() && cul->bulletAttrs[bh].ScatteringRange > 0.f &&
      BulletF && roadControl) {
    eng::Vec3 d = Endpos - BulletF->position();
    // Since d crossed with itself is zero, this equals d crossed with (0, -2, 0), that is (2 *
    // d.z, 0, -2 * d.x): a level direction at right angles to the shot. A shot straight up or down
    // gives length zero, and the side bullets are left out.
    eng::Vec3 c = glm::cross(d, d + eng::Vec3(0.f, -2.f, 0.f));
    float len = glm::length(c);
    if (len > 0.f) {
      eng::Vec3 n = c / len;
      // The place within the band of five sets the number of side bullets. Level 13 gives 12 % 5 =
      // 2, so one lands 3 units to either side and three fly in all; level 15 sends five, and
      // level 16 starts again with one.
      int k = (roadControl->RoadLV() - 1) % 5;
      if (k >= 1) AddBullet(bh, shotTime, Endpos + 3.f * n, false);
      if (k >= 2) AddBullet(bh, shotTime, Endpos - 3.f * n, false);
      if (k >= 3) AddBullet(bh, shotTime, Endpos + 6.f * n, false);
      if (k >= 4) AddBullet(bh, shotTime, Endpos - 6.f * n, false);
    }
  }
  // Moves on only after the side bullets, so the whole volley leaves from one barrel.
  if (bh == 4) {
    BulletNow += 1;
    if (BulletNow >= BulletMax) BulletNow = 0;
  }
}

void ShotControl::AddBullet(int model, float /*nowtime*/, const eng::Vec3& Endpos, bool showFlyMoney) {
  eng::Node* go = ObjectPool::Instance()->GetGO("Bullet", "Bullet_" + std::to_string(model), BulletF, false);
  if (!go) return;
  BulletControl* bullet = go->GetComponent<BulletControl>();
  if (!bullet) {
    // Without this the node would be taken from the pool and never handed back.
    ObjectPool::Instance()->Recycle(go, true);
    return;
  }
  go->SetLocalPosition(eng::Vec3(0.f));
  // Only the piercing models' turn decides what they hit (see BulletControl::SetPos).
  if (model == 0 || model == 1 || !BattleLinks::Screenless()) go->LookAt(Endpos);
  // The interval comes from maxTime as it stands now; the time argument is not used.
  bullet->profitTime = maxTime;
  // Listed so that Clear can reach bullets still in flight.
  bulletControls.push_back(bullet);
  bullet->OnStart(model, Endpos, this, roadControl, BulletF, showFlyMoney, CulMgr::Instance()->GetBulletSpeed(model));
  bullet->StartBattle();
}

void ShotControl::Clear() {
  // The effects are stopped first, because clearing the list loses the way to them.
  StopAll(BulletPar);
  BulletPar.clear();
  if (bh == 4) {
    BulletNow = 0;
    BulletMax = 4;
  } else if (bh == 1) {
    if (ShowModelFx) ShowModelFx->SetLocalEulerAngles(eng::Vec3(0.f));
  } else if (bh == 0) {
    // TrueShot hid this node; its pieces are hidden one by one further down, and LookView chooses
    // them again.
    if (ShowModelFx) ShowModelFx->SetActive(true);
  }
  IsRotateBarrel = false;
  // The turn's completion callback points into this object and would fire a shot.
  LookTween.Kill();
  IsBattle = false;
  speed = 1.f;
  Initspeed = 1.f;
  nowTime = 0.f;
  maxTime = 3.f;
  LookTime = 0.5f;
  // The list is moved out before the walk, so a bullet whose Clear alters bulletControls cannot
  // upset the loop.
  std::vector<BulletControl*> bullets = std::move(bulletControls);
  bulletControls.clear();
  for (BulletControl* b : bullets) b->Clear();
  for (eng::Node* piece : ShowModelFxChild)
    if (piece) piece->SetActive(false);
  ShowModelFxChild.clear();
  BulletPars1.clear();
  BulletPars2.clear();
  BulletPars3.clear();
  BulletFs.clear();
}
