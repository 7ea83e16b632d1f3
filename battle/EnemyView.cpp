/*
 * Shows a figure in place of an enemy that died or escaped, dressed like the living one through
 * EnemyModel. OnStart picks the animation from the state passed in. A dying figure then times
 * itself out in Update, returns to the pool and leaves the background manager's EnemyEnd list,
 * while an escaped one is not timed here.
 */
#include "battle/EnemyView.h"

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

EnemyView::EnemyView(const EnemyView& other) : eng::ComponentT<EnemyView>(other), EnemyViewSettings(other) {}

void EnemyView::LoadFields(const eng::Fields& f) {
  if (f.Has("Weapons")) WeaponPaths = f.GetStrings("Weapons");
  maxTime = f.GetFloat("maxTime", maxTime);
}

void EnemyView::Awake() { FindWeapons(); }

void EnemyView::FindWeapons() {
  if (Weapons.size() != WeaponPaths.size()) Weapons = EnemyModel::FindParts(node(), WeaponPaths);
  if (!aniThis) {
    eng::Node* animated = node()->Find("Enemy/Enemy02");
    aniThis = animated ? animated->GetComponent<eng::Animator>() : nullptr;
  }
}

void EnemyView::OnStart(EnemyCdt enemyCdt, int _bh) {
  FindWeapons();
  EnemyModel m = EnemyModel::Apply(Weapons, _bh, CurrentWorld::GameLv(), &shownParts);
  if (m.valid) {
    AniStrRun = m.run;
    AniStrAttrack = m.attack;
    AniStrDeath = m.death;
  }
  if (enemyCdt == EnemyCdt::Death) {
    if (aniThis) aniThis->SetTrigger("Death");
    IsDeath = true;
  } else if (enemyCdt == EnemyCdt::EndGo) {
    if (aniThis) aniThis->SetTrigger(AniStrRun);
  }
}

void EnemyView::Update() {
  if (!IsDeath) return;
  // Falls through in the frame that reaches maxTime, and on the first update when maxTime is zero
  // or less.
  if (nowTime < maxTime) {
    nowTime += eng::Time::deltaTime();
    if (nowTime < maxTime) return;
  }
  Clear();
  ClearList();
}

void EnemyView::Clear() {
  nowTime = 0.f;
  IsDeath = false;
  // Undoes the pose the animation left, so the next use of this pooled figure starts upright.
  if (aniThis) {
    aniThis->StopPlayback();
    aniThis->Rebind();
    aniThis->node()->SetLocalPosition(eng::Vec3(0.f));
    aniThis->node()->SetLocalEulerAngles(eng::Vec3(0.f));
  }
  ObjectPool::Instance()->Recycle(node(), true);
}

void EnemyView::ClearList() {
  auto& list = BackGroundMgr::Instance()->EnemyEnd;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      return;
    }
  }
}
