// Resource costs: a pooled clone taken and given back (steady play; and among many figure-sized
// clones, with the frame that follows), a ten-floor prefab loaded cold, and the whole UI sprite pack painted cold.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "base/ObjectPool.h"
#include "bench/BenchMain.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteCache.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;

// A scratch resource root with a floor prefab and a building of ten instances of it.
std::string ScratchRoot() {
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "fg_bench_assets";
    fs::create_directories(dir / "Mold" / "Road");
    std::ofstream(dir / "Mold" / "Road" / "Floor.json") << R"({"name": "Floor", "children": [
      {"name": "Slab", "scale": [10, 0.2, 2]}, {"name": "Wall", "position": [0, 1, 1]},
      {"name": "Door", "position": [5, 0.5, 0]}, {"name": "Turret", "children": [{"name": "Barrel"}]},
      {"name": "Panel", "children": [{"name": "Level"}, {"name": "Button"}]}]})";
    std::string building = R"({"name": "Building", "children": [)";
    for (int i = 0; i < 10; ++i)
      building += (i ? "," : "") + std::string(R"({"prefab": "Mold/Road/Floor", "name": "Floor)") + std::to_string(i) +
                  R"(", "position": [0, )" + std::to_string(i * 3) +
                  R"(, 0], "overrides": {"Door": {"active": false}}})";
    building += "]}";
    std::ofstream(dir / "Mold" / "Road" / "Building.json") << building;
    return dir.string();
  }();
  return root;
}

void BM_PoolGetAndRecycle(benchmark::State& state) {
  eng::Log::SetStderr(false);
  std::string old = eng::Resources::Root();
  eng::Resources::SetRoot(ScratchRoot());
  eng::Scene scene;
  eng::Scene::SetCurrent(&scene);
  ObjectPool* pool = ObjectPool::Instance();
  pool->Init();
  eng::Node* parent = scene.CreateNode("F");
  pool->Recycle(pool->Get("Road", "Floor", parent, true), true);
  for (auto _ : state) {
    eng::Node* go = pool->Get("Road", "Floor", parent, true);
    benchmark::DoNotOptimize(go);
    pool->Recycle(go, true);
  }
  state.SetItemsProcessed(state.iterations());
  pool->Clear();
  eng::Scene::SetCurrent(nullptr);
  eng::Resources::SetRoot(old);
}
BENCHMARK(BM_PoolGetAndRecycle);

// A scratch figure shaped like an enemy: a body of 53 nodes, a box on 50 of them, 45 spare parts
// switched off but for three.
const char* FigureTemplate() {
  static const std::string json = [] {
    std::string parts;
    for (int i = 0; i < 48; ++i)
      parts += (i ? "," : "") + std::string(R"({"name": "Part)") + std::to_string(i) + R"(", "active": )" +
               (i % 16 == 0 ? "true" : "false") + R"(, "components": [{"type": "MeshBox"}]})";
    return R"({"name": "Figure", "children": [{"name": "Body", "children": [)"
           R"({"name": "Torso", "components": [{"type": "MeshBox"}]},)"
           R"({"name": "Face", "components": [{"type": "MeshBox"}]},)"
           R"({"name": "Parts", "children": [)" +
           parts + "]}]}]}";
  }();
  return json.c_str();
}

// Steady play with many clones about: 120 figures out on four floors and 120 more waiting in the
// pool; each round the oldest figure out goes back and the oldest waiting one comes out, so the
// clone that moves has not been touched for a while, as in a long run.
void BM_PoolChurnFigures(benchmark::State& state) {
  eng::Log::SetStderr(false);
  std::string old = eng::Resources::Root();
  const std::string root = ScratchRoot();
  std::ofstream(fs::path(root) / "Mold" / "Road" / "Figure.json") << FigureTemplate();
  eng::Resources::SetRoot(root);
  eng::Scene scene;
  eng::Scene::SetCurrent(&scene);
  ObjectPool* pool = ObjectPool::Instance();
  pool->Init();
  std::vector<eng::Node*> floors;
  for (int i = 0; i < 4; ++i) floors.push_back(scene.CreateNode("Floor" + std::to_string(i)));
  std::deque<eng::Node*> out;
  for (int i = 0; i < 960; ++i) out.push_back(pool->Get("Road", "Figure", floors[i % 4], false));
  for (int i = 0; i < 480; ++i) {
    pool->Recycle(out.front(), true);
    out.pop_front();
  }
  size_t turn = 0;
  for (auto _ : state) {
    pool->Recycle(out.front(), true);
    out.pop_front();
    out.push_back(pool->Get("Road", "Figure", floors[++turn % 4], false));
    scene.Step(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
  pool->Clear();
  scene.Clear();
  eng::Scene::SetCurrent(nullptr);
  eng::Resources::SetRoot(old);
}
BENCHMARK(BM_PoolChurnFigures);

void BM_LoadTenFloorBuildingCold(benchmark::State& state) {
  std::string old = eng::Resources::Root();
  eng::Resources::SetRoot(ScratchRoot());
  for (auto _ : state) {
    eng::Prefabs::ClearCache();
    benchmark::DoNotOptimize(eng::Prefabs::Load("Mold/Road/Building"));
  }
  eng::Prefabs::ClearCache();
  eng::Resources::SetRoot(old);
}
BENCHMARK(BM_LoadTenFloorBuildingCold)->Unit(benchmark::kMicrosecond);

// Every sprite of the UI pack made afresh: painted (no disk cache), or read back from the disk
// cache of painted sprites as a start after the first does.
void LoadUiPack(benchmark::State& state, const std::string& diskCache) {
  const std::string before = eng::SpriteCache::Dir();
  eng::SpriteCache::SetDir(diskCache);
  size_t count = 0;
  for (auto _ : state) {
    eng::SpriteAtlas::ClearCache();
    auto names = eng::SpriteAtlas::Names("UI");
    for (auto& n : names) benchmark::DoNotOptimize(eng::SpriteAtlas::Load("UI", n));
    count = names.size();
  }
  state.counters["sprites"] = static_cast<double>(count);
  eng::SpriteCache::SetDir(before);
}

void BM_PaintUiPackCold(benchmark::State& state) { LoadUiPack(state, ""); }
BENCHMARK(BM_PaintUiPackCold)->Unit(benchmark::kMillisecond);

void BM_LoadUiPackFromDiskCache(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "floorguard-bench-sprites").string();
  std::filesystem::remove_all(dir);
  LoadUiPack(state, dir);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadUiPackFromDiskCache)->Unit(benchmark::kMillisecond);

}  // namespace

FG_BENCHMARK_MAIN()
