// One frame of the battle at its busiest: both worlds' buildings built from the shipped content,
// every floor of the current world unlocked and at its enemy limit, two floors per turret model.
// Counts the heap allocations of the measured frames (allocs_per_frame). The measured frame is a
// function of its own, so that a profiler can be told to look at it alone, e.g.
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' build/bench/bench_battle
#include <benchmark/benchmark.h>

#include <memory>

#include "base/ObjectPool.h"
#include "base/Singleton.h"
#include "battle/BulletControl.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "bench/BenchMain.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "flow/LevelMgr.h"
#include "refdata/RefDataMgr.h"

#include "AllocCounter.h"

namespace {

[[gnu::noinline]] void MeasuredFrame(eng::Scene& scene, RoadMgr* roads) {
  scene.Step(1.f / 60.f);
  for (int bh = 0; bh < 10; ++bh)
    for (EnemyControl* e : roads->roadMsgSums[0].GetControl(bh)->enemyControls) e->health = 1 << 30;
}

void BM_BattleFrameFullBuilding(benchmark::State& state) {
  eng::Log::SetStderr(false);
  eng::Random::Seed(7);
  eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  SingletonRegistry::ResetAllForTests();
  auto scene = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene.get());
  RefDataMgr::Instance()->InitBasic();
  ObjectPool::Instance()->Init();
  LevelMgr::Instance()->Init();

  RoadMgr* roads = RoadMgr::Instance();
  for (int bh = 0; bh < 10; ++bh) roads->roadMsgSums[0].GetControl(bh)->Show();
  // Floors 0-1 on model 0, 2-3 on model 1, ... 8-9 on model 4 (level 25: fourteen enemies).
  const int levels[10] = {1, 5, 6, 10, 11, 15, 16, 20, 21, 25};
  for (int bh = 0; bh < 10; ++bh) {
    RoadControl* road = roads->roadMsgSums[0].GetControl(bh);
    while (road->RoadLV() < levels[bh]) road->LevelUp();
  }
  // Doors shut (set on the cached state only) so that every floor fills to its limit with enemies
  // that do not die; then let the fight settle.
  for (int bh = 0; bh < 10; ++bh) roads->roadMsgSums[0].GetControl(bh)->m_wallCdt = WallCdt::Have;
  auto keepAlive = [&] {
    for (int bh = 0; bh < 10; ++bh)
      for (EnemyControl* e : roads->roadMsgSums[0].GetControl(bh)->enemyControls) e->health = 1 << 30;
  };
  for (int i = 0; i < 60 * 40; ++i) {
    scene->Step(1.f / 60.f);
    keepAlive();
  }
  int enemies = 0, bullets = 0;
  for (int bh = 0; bh < 10; ++bh) {
    RoadControl* road = roads->roadMsgSums[0].GetControl(bh);
    enemies += static_cast<int>(road->enemyControls.size());
    for (ShotControl* s : road->weaponControl->shotControls) bullets += static_cast<int>(s->bulletControls.size());
  }

  const uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) MeasuredFrame(*scene, roads);
  const uint64_t allocs = bench::Allocations() - allocsBefore;
  if (enemies != 82) state.SkipWithError("the building is not at its enemy limit");
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["enemies"] = enemies;
  state.counters["projectiles"] = bullets;
  state.SetItemsProcessed(state.iterations());

  scene.reset();
  eng::Scene::SetCurrent(nullptr);
  SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_BattleFrameFullBuilding)->Unit(benchmark::kNanosecond);

}  // namespace

FG_BENCHMARK_MAIN()
