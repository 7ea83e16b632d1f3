// The saved game's tools on a store of a long-played game (~400 keys): one backup (a consistent
// copy, checked, kept and rotated, as every ten minutes of play), and the export and the import
// check of the whole save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "base/SaveFile.h"
#include "engine/prefs/Backup.h"
#include "engine/prefs/SqlitePrefs.h"

namespace {

struct PlayedStore {
  std::string dir;
  std::unique_ptr<eng::SqlitePrefs> store;
  PlayedStore() {
    char pattern[] = "/tmp/fg_bench_saves.XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp";
    store = eng::SqlitePrefs::Open(dir + "/" + eng::kPrefsFileName);
    if (!store) return;
    // Both worlds' floors, upgrades, CEOs, achievements, missions and counters.
    for (int w = 1; w <= 2; ++w)
      for (int bh = 0; bh < 10; ++bh)
        for (const char* base : {"ROADLV", "WALLCDT", "THREATLEVEL", "RESET", "StatKills"})
          store->SetInt(base + std::to_string(bh) + std::to_string(w), 7 + bh);
    for (int i = 1; i <= 120; ++i) {
      store->SetInt(std::to_string(i) + "_UpgradeLv", i % 20);
      store->SetInt("AchievementCurValue_" + std::to_string(i), i * 37);
    }
    for (const char* k : {"MONEY", "DIAMOND", "TEMPMONEY1", "TEMPMONEY2", "StatMoneyEarned"})
      store->SetString(k, "1.23456789012346E+17");
  }
  ~PlayedStore() {
    store.reset();
    if (dir != "/tmp") std::filesystem::remove_all(dir);
  }
};

void BM_BackupTake(benchmark::State& state) {
  PlayedStore p;
  if (!p.store) return state.SkipWithError("store did not open");
  eng::SaveBackups backups = eng::SaveBackups::ForStore(p.store->path());
  std::string error;
  for (auto _ : state)
    if (!backups.Take(*p.store, &error)) return state.SkipWithError(error.c_str());
  state.counters["keys"] = static_cast<double>(p.store->Keys().size());
}
BENCHMARK(BM_BackupTake)->Unit(benchmark::kMillisecond);

void BM_ExportAndCheck(benchmark::State& state) {
  PlayedStore p;
  if (!p.store) return state.SkipWithError("store did not open");
  std::vector<eng::PrefEntry> entries = p.store->Entries();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveFile::Write(entries, "0.1.0", 1798070400);
    std::vector<std::string> errors;
    auto parsed = SaveFile::Read(text, &errors);
    if (!parsed) return state.SkipWithError("the export did not read back");
    benchmark::DoNotOptimize(SaveFile::Validate(*parsed));
    bytes = text.size();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportAndCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

FG_BENCHMARK_MAIN()
