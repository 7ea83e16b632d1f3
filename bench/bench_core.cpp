// Engine spine costs: one bus dispatch to ten handlers, one scene frame of 1,000 updating nodes.
#include <benchmark/benchmark.h>

#include "base/Send.h"
#include "bench/BenchMain.h"
#include "engine/core/Scene.h"

namespace {

struct Counter {
  double sum = 0;
  void On(const Objs& o) { sum += o[0].As<double>(); }
};

void BM_BusDispatchTenHandlers(benchmark::State& state) {
  // Sized once, before the addresses are registered: growing the vector later would move the
  // counters away from under the bus.
  std::vector<Counter> counters(10);
  for (auto& c : counters) Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&c, &Counter::On));
  for (auto _ : state) Send::SendMsg(SendType::MoneyChange, 1.0);
  // The callback is built anew from the same object and method to name the one to remove. It must
  // go before the local counters do.
  for (auto& c : counters) Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(&c, &Counter::On));
  benchmark::DoNotOptimize(counters[0].sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusDispatchTenHandlers);

struct Spinner : eng::ComponentT<Spinner> {
  float angle = 0;
  void Update() override {
    angle += 1.f;
    node()->SetLocalPosition(eng::Vec3(angle, 0, 0));
  }
};

void BM_SceneUpdateThousandNodes(benchmark::State& state) {
  eng::Scene scene;
  eng::Scene::SetCurrent(&scene);
  eng::Node* root = scene.CreateNode("root");
  for (int i = 0; i < 1000; ++i) root->CreateChild("n")->AddComponent<Spinner>();
  // One untimed frame first, so that first-frame work stays out of the measurement.
  scene.Step(1.f / 60.f);
  for (auto _ : state) scene.Step(1.f / 60.f);
  // Counted per node, not per frame: each iteration updates 1,000 spinners.
  state.SetItemsProcessed(state.iterations() * 1000);
  eng::Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_SceneUpdateThousandNodes);

}  // namespace

FG_BENCHMARK_MAIN()
