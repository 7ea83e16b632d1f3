// The SQLite store on real files: persistence, damaged files, unusable paths, refused writes and a
// writer killed mid-loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/prefs/SqlitePrefs.h"
#include "support/Fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A second, independent connection to the file, as another process would see it.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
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

TEST_F(PrefsSqliteTest, EverythingSurvivesReopenBitExact) {
  // A spread of float bit patterns: normals, subnormals, signed zeros, the extremes.
  std::vector<uint32_t> bits;
  for (uint64_t b = 0; b <= 0xffffffffull; b += 0x000fffffull) bits.push_back(static_cast<uint32_t>(b));
  for (uint32_t b : {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x7f7fffffu, 0xff7fffffu, 0x3e19999au})
    bits.push_back(b);
  std::erase_if(bits, [](uint32_t b) { return !std::isfinite(std::bit_cast<float>(b)); });
  {
    auto s = OpenStore();
    for (size_t i = 0; i < bits.size(); ++i) s->SetFloat("f" + std::to_string(i), std::bit_cast<float>(bits[i]));
    s->SetInt("int", -123456789);
    s->SetString("text", "1.23456789012346E+17");
    s->SetInt("retyped", 3);
    s->SetString("retyped", "now text");
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
  }
  {
    RawDb raw(path);
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
  }
  auto s = OpenStore();
  for (size_t i = 0; i < bits.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(s->GetFloat("f" + std::to_string(i), 1.f)), bits[i]) << i;
  EXPECT_EQ(s->GetInt("int", 0), -123456789);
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

TEST_F(PrefsSqliteTest, UnusablePlacesFallBackWithAnError) {
  ExpectErrors({"Preference store", "Cannot create the preference store", "Cannot create the save folder",
                "Progress will not be saved this session: the"});
  // A directory where the file should be cannot be opened: it is moved aside like a damaged file.
  fs::create_directories(path);
  EXPECT_NE(SqlitePrefs::Open(path), nullptr);
  EXPECT_TRUE(fs::is_directory(path + ".corrupt-20261223-061500"));

  // A save folder below a regular file can never hold the store: the game runs on memory.
  const std::string blocker = dir + "/blocker";
  WriteFile(blocker, "a file, not a folder");
  log->Clear();
  EXPECT_EQ(SqlitePrefs::Open(blocker + "/" + kPrefsFileName), nullptr);
  EXPECT_TRUE(log->ContainsPart("Cannot create the preference store " + blocker));
  auto store = OpenPrefsStore(blocker + "/save");
  ASSERT_NE(store, nullptr);
  store->SetInt("still", 4);
  EXPECT_EQ(store->GetInt("still", 0), 4);
  EXPECT_TRUE(log->ContainsPart("kept in memory only"));
  EXPECT_EQ(ReadFile(blocker), "a file, not a folder");

  // The usual path: the folder is made and the store lands in it.
  auto real = OpenPrefsStore(dir + "/new/save");
  real->SetInt("k", 2);
  EXPECT_TRUE(fs::exists(dir + "/new/save/" + kPrefsFileName));
}

TEST_F(PrefsSqliteTest, RefusedWritesAreLoggedAndNotKept) {
  ExpectErrors({"Preference store"});
  auto s = OpenStore();
  s->SetInt("a", 1);
  s->SetString("b", "before");
  {
    // Another writer holds the file: every write is refused.
    RawDb other(path);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    log->Clear();
    s->SetInt("a", 2);
    s->SetString("b", "after");
    s->SetFloat("c", 1.f);
    s->DeleteKey("a");
    s->DeleteAll();
    EXPECT_EQ(s->failedWrites(), 5);
    int errors = 0;
    for (auto& line : log->Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);  // one line for the run, not one per write
    EXPECT_TRUE(log->ContainsPart("could not store the integer \"a\""));
    // The view still says what the disk says.
    EXPECT_EQ(s->GetInt("a", 0), 1);
    EXPECT_EQ(s->GetString("b", ""), "before");
    EXPECT_FALSE(s->HasKey("c"));
    other.Exec("ROLLBACK");
  }
  s->SetInt("a", 3);
  EXPECT_TRUE(log->ContainsPart("writes succeed again after 5 failed"));
  s.reset();
  auto again = OpenStore();
  EXPECT_EQ(again->GetInt("a", 0), 3);
  EXPECT_EQ(again->GetString("b", ""), "before");
  EXPECT_FALSE(again->HasKey("c"));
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
