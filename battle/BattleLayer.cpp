/*
 * Adds the battle's component types to the engine's registry and fills two hooks through which the
 * progression code asks the battle for its income and for whether a floor is open. The calls go
 * through the hooks, so the battle depends on the progression seam and hands its answers down to
 * it.
 */
#include "battle/BattleLayer.h"

#include "battle/AniProxy.h"
#include "battle/AutoLight.h"
#include "battle/AutoRec.h"
#include "battle/AutoRecycleObj.h"
#include "battle/BulletControl.h"
#include "battle/CulMgr.h"
#include "battle/DoorControl.h"
#include "battle/EnemyControl.h"
#include "battle/EnemyView.h"
#include "battle/FloatUp.h"
#include "battle/FlyMoney.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "battle/RotateProxy.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "engine/core/Registry.h"
#include "progression/ProgressionLinks.h"

void BattleLayer::Register() {
  eng::ComponentRegistry::Add<AniProxy>();
  eng::ComponentRegistry::Add<AutoLight>();
  eng::ComponentRegistry::Add<AutoRec>();
  eng::ComponentRegistry::Add<AutoRecycleObj>();
  eng::ComponentRegistry::Add<BulletControl>();
  eng::ComponentRegistry::Add<CulMgr>();
  eng::ComponentRegistry::Add<DoorControl>();
  eng::ComponentRegistry::Add<EnemyControl>();
  eng::ComponentRegistry::Add<EnemyView>();
  eng::ComponentRegistry::Add<FloatUp>();
  eng::ComponentRegistry::Add<FlyMoney>();
  eng::ComponentRegistry::Add<RoadControl>();
  eng::ComponentRegistry::Add<RotateProxy>();
  eng::ComponentRegistry::Add<ShotControl>();
  eng::ComponentRegistry::Add<WeaponControl>();

  // Each lambda looks up its manager when it is called and keeps no pointer, so a hook follows the
  // instance current at that moment. Assigning replaces the earlier function.
  ProgressionLinks::hooks().allIncome = [](int scale) { return CulMgr::Instance()->GetAllIncome(scale); };
  ProgressionLinks::hooks().floorOpen = [](int bh) { return RoadMgr::Instance()->FloorOpenInAnyWorld(bh); };
}
