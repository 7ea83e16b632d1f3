#pragma once
// The benchmark programs' main: the layers register as the game does at start-up, then the
// benchmarks run.
#include <benchmark/benchmark.h>

#include "flow/GameLayers.h"

#define FG_BENCHMARK_MAIN()                                             \
  int main(int argc, char** argv) {                                     \
    GameLayers::RegisterAll();                                          \
    ::benchmark::Initialize(&argc, argv);                               \
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    ::benchmark::RunSpecifiedBenchmarks();                              \
    ::benchmark::Shutdown();                                            \
    return 0;                                                           \
  }
