// Number text throughput: labels are rebuilt every time a balance changes, so these run often.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/text/NumText.h"
#include "engine/text/TextParse.h"

namespace {

// Gives 256 values of alternating sign whose size grows by 1.37 a step: -0.000123, 0.00016851, and
// so on up to about 1e31. Small fractions and very long numbers thus both get formatted.
std::vector<double> Values() {
  std::vector<double> v;
  double x = 0.000123;
  for (int i = 0; i < 256; ++i) {
    v.push_back(i % 2 ? x : -x);
    x *= 1.37;
  }
  return v;
}

void BM_ToTextDouble(benchmark::State& state) {
  const auto values = Values();
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index from 255 to 0. It works because Values() returns exactly 256
    // entries; another count would need another wrap.
    benchmark::DoNotOptimize(eng::ToText(values[i++ & 255]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToTextDouble);

void BM_FormatNumber(benchmark::State& state, const char* fmt) {
  const auto values = Values();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::FormatNumber(values[i++ & 255], fmt));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatNumber, custom_0_0, "0.0");
BENCHMARK_CAPTURE(BM_FormatNumber, custom_grouped, "#,##0.00");
BENCHMARK_CAPTURE(BM_FormatNumber, standard_N0, "N0");

void BM_FormatComposite(benchmark::State& state) {
  int level = 0;
  for (auto _ : state) {
    // The level runs through 0 to 31 and starts again, so the text varies between one and two
    // digits.
    benchmark::DoNotOptimize(eng::Format("level:WorldNumber_{0:0000}:NowLevel_{1}", 1, level++ & 31));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatComposite);

void BM_TryParseDouble(benchmark::State& state) {
  std::vector<std::string> texts;
  // The texts are made before the timed loop, so only the parsing is measured, on text in ToText's
  // own form.
  for (double d : Values()) texts.push_back(eng::ToText(d));
  size_t i = 0;
  double out = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::TryParseDouble(texts[i++ & 255], out));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TryParseDouble);

}  // namespace

FG_BENCHMARK_MAIN()
