// The number display every money label goes through, over the real units table.
#include <benchmark/benchmark.h>

#include "base/AcNumMgr.h"
#include "bench/BenchMain.h"
#include "engine/log/Log.h"
#include "refdata/RefDataMgr.h"

namespace {

void BM_ACNum(benchmark::State& state) {
  eng::Log::SetStderr(false);
  RefDataMgr::Instance()->InitBasic();
  const double values[] = {0.4, 999.6, 1500, 1234567, 9.87e12, 3.3e45, 1e300};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AcNumMgr::ACNum(values[i], false, 3));
    i = (i + 1) % (sizeof values / sizeof values[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ACNum);

}  // namespace

FG_BENCHMARK_MAIN()
