// The SQLite store on real files: persistence, damaged files, unusable paths, refused writes and a
// writer killed mid-loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/StdCompat.h"
#include "engine/prefs/RetryingPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "support/Fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A second, independent connection to the file, as another process would see it.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK) << path;
  }
  ~RawDb() { sqlite3_close(db_); }
  std::string One(const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) {
      int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      else if (rc == SQLITE_DONE)
        out = "";
    }
    sqlite3_finalize(st);
    return out;
  }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsSqliteTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    dir = TempDir();
    path = dir + "/" + kPrefsFileName;
    clock->SetSeconds(1798006500);  // 2026-12-23 06:15:00 UTC, the stamp of moved-aside files
  }
  std::unique_ptr<SqlitePrefs> OpenStore() {
    auto s = SqlitePrefs::Open(path);
    EXPECT_NE(s, nullptr);
    return s;
  }
  std::string dir, path;
};

#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "delete";  // the browser's store: the file alone is a whole state
#else
constexpr const char* kJournalMode = "wal";
#endif

TEST_F(PrefsSqliteTest, EverythingSurvivesReopenBitExact) {
  // A spread of float bit patterns: normals, subnormals, signed zeros, the extremes.
  std::vector<uint32_t> bits;
  for (uint64_t b = 0; b <= 0xffffffffull; b += 0x000fffffull) bits.push_back(static_cast<uint32_t>(b));
  for (uint32_t b : {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x7f7fffffu, 0xff7fffffu, 0x3e19999au})
    bits.push_back(b);
  std::erase_if(bits, [](uint32_t b) { return !std::isfinite(eng::BitCast<float>(b)); });
  {
    auto s = OpenStore();
    for (size_t i = 0; i < bits.size(); ++i) s->SetFloat("f" + std::to_string(i), eng::BitCast<float>(bits[i]));
    s->SetInt("int", -123456789);
    // The edge values, each read back from the file.
    s->SetInt("max", std::numeric_limits<int32_t>::max());
    s->SetInt("min", std::numeric_limits<int32_t>::min());
    s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->SetFloat("inf", std::numeric_limits<float>::infinity());
    s->SetFloat("-inf", -std::numeric_limits<float>::infinity());
    s->SetString("text", "1.23456789012346E+17");
    s->SetInt("retyped", 3);
    s->SetString("retyped", "now text");
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
  }
  {
    RawDb raw(path);
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), kJournalMode);
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
  }
  auto s = OpenStore();
  for (size_t i = 0; i < bits.size(); ++i)
    EXPECT_EQ(eng::BitCast<uint32_t>(s->GetFloat("f" + std::to_string(i), 1.f)), bits[i]) << i;
  EXPECT_EQ(s->GetInt("int", 0), -123456789);
  EXPECT_EQ(s->GetInt("max", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s->GetInt("min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(std::isnan(s->GetFloat("nan", 0.f)));
  EXPECT_EQ(s->TypeOf("nan"), PrefType::Float);
  EXPECT_EQ(s->GetFloat("inf", 0.f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(s->GetFloat("-inf", 0.f), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(s->GetString("text", ""), "1.23456789012346E+17");
  EXPECT_EQ(s->TypeOf("retyped"), PrefType::String);
  EXPECT_EQ(s->GetInt("retyped", -1), -1);
  EXPECT_FALSE(s->HasKey("gone"));
  EXPECT_FALSE(log->ContainsPart("Preference store"));
}

TEST_F(PrefsSqliteTest, DamagedFileIsMovedAsideAndKept) {
  ExpectErrors({"Preference store"});
  // Build a real store big enough to span many pages, to damage one in the middle.
  {
    auto s = OpenStore();
    for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'x'));
  }
  const std::string healthy = ReadFile(path);
  ASSERT_GT(healthy.size(), 8u * 4096u);
  std::string torn = healthy;
  std::memset(torn.data() + 3 * 4096, 0xA5, 4096);

  struct Case {
    const char* name;
    std::string bytes;
    bool withWal;
  };
  const Case cases[] = {
      {"garbage", std::string(5000, '\x5a') + "not a database", true},
      {"torn page", torn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(path, c.bytes);
    if (c.withWal) WriteFile(path + "-wal", "stale journal");
    log->Clear();

    auto s = OpenStore();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Keys().empty());
    const std::string aside = path + ".corrupt-20261223-061500";
    EXPECT_TRUE(ReadFile(aside) == c.bytes);  // nothing lost, byte for byte
    if (c.withWal) {
      EXPECT_EQ(ReadFile(aside + "-wal"), "stale journal");
    }
    bool named = false;
    for (auto& line : log->Lines())
      named |= line.level == LogLevel::Error && line.text.find(path + " ") != std::string::npos &&
               line.text.find(aside) != std::string::npos;
    EXPECT_TRUE(named);

    s->SetInt("fresh", 1);
    s.reset();
    EXPECT_EQ(OpenStore()->GetInt("fresh", 0), 1);
  }

  // A second breakage within the same second gets its own name rather than replacing the first.
  WriteFile(path, "junk again, also not a database, long enough to have a header........");
  OpenStore();
  EXPECT_EQ(ReadFile(path + ".corrupt-20261223-061500-1").substr(0, 10), "junk again");
  EXPECT_TRUE(ReadFile(path + ".corrupt-20261223-061500") == torn);
}

TEST_F(PrefsSqliteTest, UnusablePlacesAreLeftAloneAndTheGameRunsFromMemory) {
  ExpectErrors({"Preference store", "Cannot create the preference store", "Cannot create the save folder"});
  // A directory where the file should be is not a store, and not ours to move: it stays.
  fs::create_directories(path);
  SqlitePrefs::OpenOutcome outcome;
  EXPECT_EQ(SqlitePrefs::Open(path, &outcome), nullptr);
  EXPECT_EQ(outcome, SqlitePrefs::OpenOutcome::Unavailable);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_FALSE(fs::exists(path + ".corrupt-20261223-061500"));

  // A save folder below a regular file can never hold the store: the game runs on memory.
  const std::string blocker = dir + "/blocker";
  WriteFile(blocker, "a file, not a folder");
  log->Clear();
  EXPECT_EQ(SqlitePrefs::Open(blocker + "/" + kPrefsFileName), nullptr);
  EXPECT_TRUE(log->ContainsPart("Cannot create the preference store " + blocker));
  StoreOpening opening;
  auto store = OpenPrefsStore(blocker + "/save", &opening);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(opening.memoryOnly);
  store->SetInt("still", 4);
  EXPECT_EQ(store->GetInt("still", 0), 4);
  EXPECT_TRUE(log->ContainsPart("kept in memory only"));
  EXPECT_EQ(ReadFile(blocker), "a file, not a folder");

  // The usual path: the folder is made and the store lands in it.
  auto real = OpenPrefsStore(dir + "/new/save", &opening);
  EXPECT_FALSE(opening.memoryOnly || opening.inUse);
  real->SetInt("k", 2);
  EXPECT_TRUE(fs::exists(dir + "/new/save/" + kPrefsFileName));

  // A 0-byte file is a store with nothing in it yet, said so in the log.
  fs::remove_all(path);
  WriteFile(path, "");
  log->Clear();
  EXPECT_TRUE(OpenStore()->Keys().empty());
  EXPECT_TRUE(log->ContainsPart("is empty (0 bytes)"));
}

// One game per save folder: the store is held locked while open, by this or another process.
TEST_F(PrefsSqliteTest, OneProcessPerStore) {
  ExpectErrors({"Preference store"});
  auto first = OpenStore();
  first->SetInt("a", 1);
  SqlitePrefs::OpenOutcome outcome;
  EXPECT_EQ(SqlitePrefs::Open(path, &outcome), nullptr);
  EXPECT_EQ(outcome, SqlitePrefs::OpenOutcome::InUse);
  StoreOpening opening;
  EXPECT_EQ(OpenPrefsStore(dir, &opening), nullptr);
  EXPECT_TRUE(opening.inUse);
  EXPECT_TRUE(log->ContainsPart("is in use by another process"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqlitePrefs::OpenOutcome o;
    auto s = SqlitePrefs::Open(path, &o);
    _exit(!s && o == SqlitePrefs::OpenOutcome::InUse ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  first->SetInt("a", 2);  // the refused openers changed nothing
  first.reset();
  auto again = OpenStore();
  EXPECT_EQ(again->GetInt("a", 0), 2);
  for (auto& f : fs::directory_iterator(dir)) EXPECT_EQ(f.path().string().find(".corrupt"), std::string::npos);
}

// Stores carry the game's application id and layout version; a save made before the stamp is
// adopted, another program's database is moved aside, a newer layout is left alone.
TEST_F(PrefsSqliteTest, ApplicationIdDecidesWhatIsOurs) {
  ExpectErrors({"Preference store"});
  auto make = [&](const char* sql) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    RawDb raw(path);
    EXPECT_EQ(raw.Exec(sql), SQLITE_OK) << sql;
  };
  OpenStore()->SetInt("x", 1);
  {
    RawDb raw(path);
    EXPECT_EQ(raw.One("PRAGMA application_id"), std::to_string(SqlitePrefs::kApplicationId));
    EXPECT_EQ(raw.One("PRAGMA user_version"), "1");
  }

  make("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('MONEY', 3, '12345');");
  log->Clear();
  EXPECT_EQ(OpenStore()->GetString("MONEY", ""), "12345");
  EXPECT_TRUE(log->ContainsPart("adopted and stamped"));
  {
    RawDb raw(path);
    EXPECT_EQ(raw.One("PRAGMA application_id"), std::to_string(SqlitePrefs::kApplicationId));
  }

  struct Case {
    const char* name;
    const char* sql;
    bool movedAside;
  };
  for (const Case& c : {Case{"another program's id", "PRAGMA application_id=1234; CREATE TABLE t(x);", true},
                        Case{"tables of its own", "CREATE TABLE photos(x); CREATE TABLE prefs(a);", true},
                        Case{"newer layout", "PRAGMA application_id=1179079236; PRAGMA user_version=9;", false}}) {
    SCOPED_TRACE(c.name);
    make(c.sql);
    const std::string before = ReadFile(path);
    log->Clear();
    SqlitePrefs::OpenOutcome outcome;
    auto s = SqlitePrefs::Open(path, &outcome);
    const std::string aside = path + ".corrupt-20261223-061500";
    EXPECT_EQ(s != nullptr, c.movedAside);
    EXPECT_EQ(fs::exists(aside), c.movedAside);
    EXPECT_TRUE(ReadFile(c.movedAside ? aside : path) == before);
    EXPECT_TRUE(log->ContainsPart(c.movedAside ? "moved it to" : "newer version"));
  }
}

// A scratch tmpfs mounted on a folder (needs root); tests that need it skip where it cannot be had
// (the browser build's C library has no mount at all).
class ScratchMount {
 public:
  ScratchMount(std::string dir, const char* size) : dir_(std::move(dir)), options_(std::string("size=") + size) {
#ifndef __EMSCRIPTEN__
    ok_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
#endif
  }
  ~ScratchMount() {
#ifndef __EMSCRIPTEN__
    if (ok_) umount2(dir_.c_str(), MNT_DETACH);
#endif
  }
  bool ok() const { return ok_; }
  bool SetReadOnly(bool ro) {
#ifndef __EMSCRIPTEN__
    return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (ro ? MS_RDONLY : 0), options_.c_str()) == 0;
#else
    (void)ro;
    return false;
#endif
  }
  // Fills the volume to the last byte.
  void Fill() {
    std::ofstream out(dir_ + "/filler", std::ios::binary);
    std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
    std::ofstream tail(dir_ + "/filler-tail", std::ios::binary);
    while (tail.put('t')) tail.flush();
  }
  void Free() {
    fs::remove(dir_ + "/filler");
    fs::remove(dir_ + "/filler-tail");
  }

 private:
  std::string dir_, options_;
  bool ok_ = false;
};

#define NEED_MOUNT(m) \
  if (!(m).ok()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?): the full-disk and read-only cases are skipped"

// A full disk during play: refused changes stay readable and are written, all in one go, by the
// first write that succeeds once there is room, or by closing the store; the file stays good.
TEST_F(PrefsSqliteTest, FullDiskKeepsRefusedChangesAndWritesThemOnceThereIsRoom) {
  ExpectErrors({"Preference store"});
  ScratchMount volume(dir, "512k");
  NEED_MOUNT(volume);
  for (const char* catchUp : {"next write", "close"}) {
    SCOPED_TRACE(catchUp);
    fs::remove(path);
    {
      auto s = OpenStore();
      s->SetInt("a", 1);
      s->SetString("b", "before");
      s->SetFloat("c", 0.5f);
    }
    volume.Fill();
    StoreOpening opening;
    auto s = OpenPrefsStore(dir, &opening);  // at start-up, on the full disk
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(fs::exists(path + ".corrupt-20261223-061500"));
    EXPECT_EQ(s->GetInt("a", 0), 1);
    auto* file = dynamic_cast<SqlitePrefs*>(s.get());
    ASSERT_NE(file, nullptr);
    log->Clear();
    for (int i = 0; i < 2000 && !file->writesFailing(); ++i)
      file->SetString("fill" + std::to_string(i), std::string(500, 'x'));
    ASSERT_TRUE(file->writesFailing());
    const int64_t before = file->failedWrites();
    const int64_t written = file->writes();
    file->SetInt("a", 2);
    file->SetString("b", "after");
    file->DeleteKey("c");
    EXPECT_EQ(file->failedWrites(), before + 3);
    EXPECT_EQ(file->writes(), written);  // refused writes are not counted as written
    int errors = 0;
    for (auto& line : log->Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);                // one line for the run, not one per write
    EXPECT_EQ(file->GetInt("a", 0), 2);  // the game keeps what it stored
    EXPECT_EQ(file->GetString("b", ""), "after");
    EXPECT_FALSE(file->HasKey("c"));
    {
      auto onDisk = SqlitePrefs::ReadOnlySnapshot(path);  // the file still holds the last good state
      ASSERT_TRUE(onDisk.has_value());
      auto find = [&](const std::string& key) -> const PrefEntry* {
        for (const PrefEntry& e : *onDisk)
          if (e.key == key) return &e;
        return nullptr;
      };
      ASSERT_NE(find("a"), nullptr);
      EXPECT_EQ(find("a")->i, 1);
      EXPECT_NE(find("c"), nullptr);
    }
    volume.Free();
    if (std::string(catchUp) == "next write") {
      file->SetInt("d", 4);
      EXPECT_FALSE(file->writesFailing());
      EXPECT_TRUE(log->ContainsPart("writes succeed again after"));
      EXPECT_TRUE(log->ContainsPart("the changes it refused earlier are written"));
    }
    s.reset();
    auto again = OpenStore();
    EXPECT_EQ(again->GetInt("a", 0), 2);
    EXPECT_EQ(again->GetString("b", ""), "after");
    EXPECT_FALSE(again->HasKey("c"));
    EXPECT_EQ(again->GetInt("d", 0), std::string(catchUp) == "next write" ? 4 : 0);
  }
}

// A save that needs a write to be opened (stamping an old save) on a full disk, and a store on a
// read-only volume: the file is left as it is, the game runs from its values in memory, and
// writes them back once the file can be written again.
TEST_F(PrefsSqliteTest, UnwritableStoreRunsFromMemoryAndIsWrittenBackLater) {
  ExpectErrors({"Preference store"});
  ScratchMount volume(dir, "512k");
  NEED_MOUNT(volume);
  for (const char* kind : {"full disk", "read-only volume"}) {
    SCOPED_TRACE(kind);
    const bool full = std::string(kind) == "full disk";
    fs::remove(path);
    {
      RawDb raw(path);
      ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
                         "ROWID; INSERT INTO prefs VALUES('MONEY', 3, '500'), ('GAMELV', 1, 2);"),
                SQLITE_OK);
    }
    const std::string before = ReadFile(path);
    if (full)
      volume.Fill();
    else
      ASSERT_TRUE(volume.SetReadOnly(true));
    log->Clear();
    StoreOpening opening;
    auto s = OpenPrefsStore(dir, &opening);
    ASSERT_TRUE(opening.memoryOnly);
    auto* retrying = dynamic_cast<RetryingPrefs*>(s.get());
    ASSERT_NE(retrying, nullptr);
    EXPECT_TRUE(log->ContainsPart("it was left untouched"));
    EXPECT_EQ(s->GetString("MONEY", ""), "500");
    EXPECT_EQ(s->GetInt("GAMELV", 0), 2);
    s->SetString("MONEY", "900");
    retrying->Tick(RetryingPrefs::kFirstRetry);  // still unwritable: tried, and left alone
    EXPECT_TRUE(retrying->memoryOnly());
    EXPECT_TRUE(ReadFile(path) == before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-20261223-061500"));

    if (full)
      volume.Free();
    else
      ASSERT_TRUE(volume.SetReadOnly(false));
    retrying->Tick(RetryingPrefs::kFirstRetry);  // the wait doubled after the failed try
    EXPECT_TRUE(retrying->memoryOnly());
    retrying->Tick(RetryingPrefs::kFirstRetry);
    ASSERT_FALSE(retrying->memoryOnly());
    s->SetInt("GAMELV", 1);  // write-through again
    s.reset();
    auto again = OpenStore();
    EXPECT_EQ(again->GetString("MONEY", ""), "900");
    EXPECT_EQ(again->GetInt("GAMELV", 0), 1);
  }

  // A file that changed while the session ran from memory is never overwritten.
  fs::remove(path);
  OpenStore()->SetInt("GAMELV", 2);
  ASSERT_TRUE(volume.SetReadOnly(true));
  auto s = OpenPrefsStore(dir);
  s->SetInt("GAMELV", 5);
  ASSERT_TRUE(volume.SetReadOnly(false));
  OpenStore()->SetInt("GAMELV", 7);  // another game ran on the folder meanwhile
  auto* retrying = dynamic_cast<RetryingPrefs*>(s.get());
  ASSERT_NE(retrying, nullptr);
  EXPECT_FALSE(retrying->Retry());
  EXPECT_FALSE(retrying->retrying());
  EXPECT_TRUE(log->ContainsPart("no longer holds what this session started from"));
  s.reset();
  EXPECT_EQ(OpenStore()->GetInt("GAMELV", 0), 7);
}

TEST_F(PrefsSqliteTest, KilledWriterLosesNoCompletedWrite) {
  // Three rounds: each child resumes where the last one was killed, so recovery of a killed
  // writer's journal is exercised too.
  int next = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto s = SqlitePrefs::Open(path);
      if (!s) _exit(2);
      for (int i = next;; ++i) {
        const std::string n = std::to_string(i);
        s->SetInt("i" + n, i);
        s->SetString("s" + n, "value " + n);
        s->SetFloat("f" + n, static_cast<float>(i) * 0.1f);
        s->SetInt("last", i);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
      }
    }
    close(fds[1]);
    int reported = next - 1, value = 0;
    while (reported < next + 250 && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
      reported = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exit status " << status;
    ASSERT_GE(reported, next + 250);

    {
      RawDb raw(path);
      EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    }
    auto s = OpenStore();
    for (int i = 0; i <= reported; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_EQ(s->GetInt("i" + n, -1), i);
      ASSERT_EQ(s->GetString("s" + n, ""), "value " + n);
      ASSERT_EQ(s->GetFloat("f" + n, -1.f), static_cast<float>(i) * 0.1f);
    }
    EXPECT_GE(s->GetInt("last", -1), reported);
    next = s->GetInt("last", -1) + 1;
  }
}

}  // namespace
