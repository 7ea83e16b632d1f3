// Reading the reference tables: the whole start-up load of the eleven shipped tables, and the
// text parser alone on the largest one.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"

namespace {

void BM_InitBasicAllTables(benchmark::State& state) {
  eng::Log::SetStderr(false);
  for (auto _ : state) {
    RefDataMgr::Instance()->InitBasic();
    benchmark::DoNotOptimize(RefUnits::cacheMap.size());
  }
  state.SetLabel("11 tables from disk into records");
}
BENCHMARK(BM_InitBasicAllTables)->Unit(benchmark::kMicrosecond);

void BM_ParseUnitsText(benchmark::State& state) {
  auto asset = eng::Resources::LoadText("refdata/units");
  if (!asset) {
    state.SkipWithError("refdata/units not found");
    return;
  }
  for (auto _ : state) {
    TableInfo rows = D2TableMgr::LoadTable(&*asset, 2, 3);
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * asset->text.size()));
}
BENCHMARK(BM_ParseUnitsText)->Unit(benchmark::kMicrosecond);

}  // namespace

FG_BENCHMARK_MAIN()
