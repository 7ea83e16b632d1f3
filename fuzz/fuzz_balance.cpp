// libFuzzer target: any text as the balance file (config/balance.json), then every price, income,
// enemy and turret formula over the whole range of floors, levels, resets and worlds.
#include <cmath>

#include "base/CurrentWorld.h"
#include "battle/CulMgr.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshWorld();
  eng::Scene scene;
  // The current scene is a pointer to this call's local object, so it is set back to null before
  // the function returns and the scene is destroyed.
  eng::Scene::SetCurrent(&scene);
  CulMgr* c = CulMgr::Instance();
  // Text that the loader rejects skips the formulas altogether.
  if (c && c->LoadConfigText(fuzz::Text(data, size), "fuzz")) {
    for (int world = 1; world <= 2; ++world) {
      CurrentWorld::SetGameLv(world);
      for (int bh = 0; bh < 10; ++bh) {
        // Storing into a volatile keeps the compiler from dropping calls whose results are not
        // used.
        volatile double sink = c->GetRoadUnLockMoney(bh);
        for (int lv : {1, 5, 6, 24, 25}) {
          for (int reset : {0, 1, 40}) {
            sink = c->GetRoadLvMoney(bh, lv, reset);
            sink = c->GetSecondsProfit(bh, lv, reset, world);
          }
          sink = c->GetEnemyMax(lv);
          sink = c->GetThreatLevel(lv);
          sink = c->GetCreateTime(lv, c->GetThreatLevel(lv));
          // The second argument is true only for the last level, 25, so both values of the flag
          // are covered.
          sink = c->GetEnemyHealth(lv, lv == 25, 1.f);
          sink = c->RoadLv2WeaponLx(lv) + c->RoadLv2WeaponLv(lv);
        }
        (void)sink;
      }
      for (int model = 0; model < CulMgr::kModels; ++model) {
        // Each model is tried with fixed second arguments, since the range under test here is the
        // model index.
        volatile double sink = c->GetBulletDamage(model);
        sink = c->GetBulletSputteringDamage(model, 2);
        sink = c->GetBulletSputteringRange(model, 2);
        sink = c->GetWeaponSpeed(model, 3);
        sink = c->GetBulletSpeed(model);
        (void)sink;
      }
      volatile double sink = c->GetAllIncome(60) + c->LinearWorldFactor(world) + c->PowerWorldFactor(world);
      (void)sink;
    }
  }
  eng::Scene::SetCurrent(nullptr);
  return 0;
}
