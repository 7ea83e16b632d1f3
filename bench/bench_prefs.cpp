// The preference store on a real file: every write is one autocommit statement, and a floor
// payout writes one (the temporary money) each time, so the cost per write bounds the game.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/LocalSave.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "progression/CurrencyMgr.h"

namespace {

// A preference store in a directory of its own, removed with the object. The store is null when it
// could not be opened, so each benchmark that uses it tests that first.
struct TempStore {
  std::string dir;
  std::shared_ptr<eng::SqlitePrefs> store;
  TempStore() {
    // A writable array, because mkdtemp replaces the X characters in place. It returns null on
    // failure, and the directory then falls back to /tmp itself.
    char pattern[] = "/tmp/fg_bench_prefs.XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp";
    store = eng::SqlitePrefs::Open(dir + "/" + eng::kPrefsFileName);
  }
  ~TempStore() {
    // The store is released before its directory is deleted. The test below keeps the fallback,
    // the shared /tmp, from being removed.
    store.reset();
    if (dir != "/tmp") std::filesystem::remove_all(dir);
  }
};

std::vector<std::string> Keys(const char* base, int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(base + std::to_string(i));
  return keys;
}

void PerWrite(benchmark::State& state) {
  // The rate is iterations per second, and kInvert turns it into seconds per write: 100,000 writes
  // in 0.5 s are 200,000 a second, reported as 5 microseconds.
  state.counters["per_write"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SqliteSetInt(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  auto keys = Keys("ROADLV", 100);
  int i = 0;
  for (auto _ : state) {
    // The first 100 writes insert rows and the later ones update them. The value differs each
    // time, key 0 getting 0, 100, 200 and so on, so no write repeats what is stored.
    t.store->SetInt(keys[i % 100], i);
    ++i;
  }
  PerWrite(state);
}
// The fixed count gives the write benchmarks equal work, and real time is used because waiting for
// the disk does not show up as CPU time.
BENCHMARK(BM_SqliteSetInt)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same write as BM_SqliteSetInt through the store's previous set-up, kept here as the yardstick
// of the write cost: the file shared with other connections (locked and unlocked around every
// statement, the WAL index in a shared -shm file) and the bindings cleared after each step.
// `farm-bench --vs` runs the two filters side by side.
struct SharedLockingWriter {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  explicit SharedLockingWriter(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID", nullptr, nullptr, nullptr);
    // If the file did not open or the table is not there, this leaves upsert null, which is what
    // the benchmark tests before writing. The persistent flag tells SQLite that the statement will
    // be kept and reused.
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  }
  ~SharedLockingWriter() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  bool SetInt(const std::string& key, int value) {
    // SQLITE_STATIC means that SQLite does not copy the key, so its characters must stay valid
    // while the statement uses them. Clearing the bindings below drops that pointer.
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert, 2, value);
    int rc = sqlite3_step(upsert);
    // A stepped statement must be reset before it can be bound again. The result of the step is
    // already kept in rc.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc == SQLITE_DONE;
  }
};

void BM_SqliteSetIntSharedLocking(benchmark::State& state) {
  TempStore t;
  const std::string path = t.dir + "/shared.sqlite";
  // Declared after t and so destroyed before it: the connection is closed by the time the
  // directory is deleted. It writes to a file beside the one that t holds open.
  SharedLockingWriter w(path);
  if (!w.upsert) return state.SkipWithError("store did not open");
  auto keys = Keys("ROADLV", 100);
  int i = 0;
  for (auto _ : state) {
    if (!w.SetInt(keys[i % 100], i)) return state.SkipWithError("write failed");
    ++i;
  }
  PerWrite(state);
}
BENCHMARK(BM_SqliteSetIntSharedLocking)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SqliteSetDoubleText(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  double v = 1234.5;
  for (auto _ : state) {
    // Grows the value a little so that each text is new; after 100,000 rounds it has gone from
    // 1234.5 to about 27 million.
    v *= 1.0001;
    t.store->SetString("TEMPMONEY1", LocalSave::DoubleToText(v));
  }
  PerWrite(state);
}
BENCHMARK(BM_SqliteSetDoubleText)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SqliteSetFloat(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  auto keys = Keys("f", 100);
  int i = 0;
  for (auto _ : state) {
    t.store->SetFloat(keys[i % 100], static_cast<float>(i) * 0.5f);
    ++i;
  }
  PerWrite(state);
}
BENCHMARK(BM_SqliteSetFloat)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The whole payout path: cache, text, store write, broadcast.
void BM_TempMoneyPayout(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  eng::Prefs::SetStore(t.store);
  CurrencyMgr* mgr = CurrencyMgr::Instance();
  mgr->Init();
  // Reads the balance back and adds to it, so the amount rises by 12.5 with each payout instead of
  // staying the same.
  for (auto _ : state) mgr->SetTempMoney(mgr->TempMoney() + 12.5);
  PerWrite(state);
  // Takes the store out of the global Prefs before t closes it and deletes its directory.
  eng::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_TempMoneyPayout)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  auto keys = Keys("ROADLV", 1000);
  // Every key is written before the timing starts, so the loop measures lookups of stored keys and
  // not the fallback value.
  for (int i = 0; i < 1000; ++i) t.store->SetInt(keys[i], i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.store->GetInt(keys[i % 1000], 0));
    ++i;
  }
}
BENCHMARK(BM_SqliteGetInt)->Iterations(1000000);

void BM_SqliteGetString(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  auto keys = Keys("MissionCur_", 1000);
  for (int i = 0; i < 1000; ++i) t.store->SetString(keys[i], LocalSave::DoubleToText(i * 1.5e12));
  int i = 0;
  for (auto _ : state) {
    // Covers the whole way back to a number: the lookup and the parsing of the text.
    benchmark::DoNotOptimize(LocalSave::TextToDouble(t.store->GetString(keys[i % 1000], "0")));
    ++i;
  }
}
BENCHMARK(BM_SqliteGetString)->Iterations(1000000);

// Start-up: open, integrity check and load of a save with `range(0)` keys.
void BM_SqliteOpen(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("store did not open");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) t.store->SetString("key" + std::to_string(i), LocalSave::DoubleToText(i * 3.25));
  // The path is copied while the store still exists. The store is then closed, so the timed opens
  // find the file free.
  const std::string path = t.store->path();
  t.store.reset();
  // The returned store is a temporary that dies at the end of the statement, so closing it is part
  // of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(eng::SqlitePrefs::Open(path));
}
BENCHMARK(BM_SqliteOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own in place of FG_BENCHMARK_MAIN: no game layers are registered here, and stderr
// logging is set to the warning level before the first store opens.
int main(int argc, char** argv) {
  eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
