// Headless play as the runner and the simulator run it: the whole game, frames of 1/60 s, with the
// first floor open and fighting. Reported as game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/host/GameHost.h"
#include "base/Singleton.h"
#include "bench/BenchMain.h"
#include "engine/log/Log.h"

namespace {

void BM_GameSecondsPerWallSecond(benchmark::State& state) {
  // One game per process, as in the game: a fresh world for this run.
  SingletonRegistry::ResetAllForTests();
  std::string dir = (std::filesystem::temp_directory_path() / "floorguard-bench-game").string();
  std::filesystem::remove_all(dir);
  GameOptions o;
  o.saveDir = dir;
  o.seed = 11;
  o.nowSeconds = 1797984000;
  o.logToStderr = false;
  GameOptions::Preset p;
  ParsePreset("ROADFLV1=int:0", p);
  o.presets.push_back(p);
  GameHost host(o);
  host.Start();
  host.RunSeconds(5.0, 1.f / 60.f);  // start-up and the first enemies
  const int frames = 600;            // ten game seconds per iteration
  double wall = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) host.Step(1.f / 60.f);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double gameSeconds = static_cast<double>(state.iterations()) * frames / 60.0;
  state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0;
  state.counters["us_per_frame"] = wall * 1e6 / (static_cast<double>(state.iterations()) * frames);
  host.Quit();
}
// A fixed count: the benchmark runs once, over 300 game seconds.
BENCHMARK(BM_GameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

FG_BENCHMARK_MAIN()
