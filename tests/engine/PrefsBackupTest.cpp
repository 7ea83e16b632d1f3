// Backups of the store: consistent copies of a live WAL store, rotation over days of play by a
// stepped clock, restore of the newest good backup when the store is found unusable, and replacing
// the whole store in one transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/prefs/Backup.h"
#include "engine/prefs/SqlitePrefs.h"
#include "support/Fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// One value of a closed backup file, read through a connection of its own.
std::string ReadValue(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "<missing>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsBackupTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    dir = TempDir();
    path = dir + "/" + kPrefsFileName;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const BackupInfo& b : SaveBackups::ForStore(path).List()) out.push_back(fs::path(b.path).filename().string());
    return out;
  }
  std::string dir, path;
};

TEST_F(PrefsBackupTest, TenDaysOfPlayKeepTheNewestEightAndOnePerDayForAWeek) {
  clock->SetSeconds(1798106400);  // 2026-12-24 10:00:00 UTC
  auto store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  BackupSchedule schedule(*store);
  store->SetInt("minute", 0);
  schedule.Start();
  ASSERT_EQ(Names(), std::vector<std::string>{"prefs-20261224-100000.sqlite"});

  // Ten days, two hours of play each from 10:00; the store changes every minute of play.
  int minute = 0;
  for (int day = 0; day < 10; ++day) {
    clock->SetSeconds(1798106400 + day * 86400);
    for (int m = 0; m < 120; ++m) {
      clock->AdvanceSeconds(60.0);
      store->SetInt("minute", ++minute);
      schedule.Tick(60.0);
    }
    // A closed game (the night) takes no backups however far the clock moves.
    clock->AdvanceSeconds(20 * 3600.0);
    schedule.Tick(0.0);
  }
  // Day 9 (2027-01-02) took twelve, 10:10 to 12:00: the newest eight are 10:50 to 12:00; each of the
  // six days before keeps its last one (12:00); older days and the start backup are gone.
  std::vector<std::string> expected;
  for (const char* t : {"120000", "115000", "114000", "113000", "112000", "111000", "110000", "105000"})
    expected.push_back(std::string("prefs-20270102-") + t + ".sqlite");
  for (const char* d : {"20270101", "20261231", "20261230", "20261229", "20261228", "20261227"})
    expected.push_back(std::string("prefs-") + d + "-120000.sqlite");
  EXPECT_EQ(Names(), expected);

  // Every kept copy is sound and holds the store as it was when it was taken.
  std::vector<BackupInfo> kept = SaveBackups::ForStore(path).List();
  for (const BackupInfo& b : kept) {
    std::string why;
    EXPECT_TRUE(SaveBackups::Check(b.path, &why)) << b.path << ": " << why;
  }
  EXPECT_EQ(ReadValue(kept.front().path, "minute"), "1200");  // day 9, 12:00: the 1200th minute
  EXPECT_EQ(ReadValue(kept.back().path, "minute"), "480");    // day 3, 12:00
  // Only the finished copies are there: no temporary file survives.
  for (auto& e : fs::directory_iterator(dir + "/backups")) EXPECT_EQ(e.path().extension(), ".sqlite") << e.path();
}

TEST_F(PrefsBackupTest, ACopyOfALiveStoreHoldsWritesStillInTheJournal) {
  auto store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 50; ++i) store->SetString("k" + std::to_string(i), std::string(300, 'a' + i % 26));
  store->SetInt("last", 42);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);

  std::string error;
  auto b = SaveBackups::ForStore(path).Take(*store, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(ReadValue(b->path, "last"), "42");
  EXPECT_EQ(ReadValue(b->path, "k49"), std::string(300, 'a' + 49 % 26));
  EXPECT_FALSE(fs::exists(b->path + "-wal"));  // a standalone file, not a journal-mode twin

  // Two in the same second get distinct names; the later sorts first.
  auto again = SaveBackups::ForStore(path).Take(*store, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(Names(), (std::vector<std::string>{"prefs-20261223-000000-1.sqlite", "prefs-20261223-000000.sqlite"}));
}

TEST_F(PrefsBackupTest, AnUnusableStoreIsReplacedByTheNewestGoodBackup) {
  ExpectErrors({"Preference store"});
  {
    auto store = SqlitePrefs::Open(path);
    ASSERT_NE(store, nullptr);
    BackupSchedule schedule(*store, 600.0);
    store->SetString("MONEY", "100");
    schedule.Start();  // 00:00
    clock->AdvanceSeconds(600.0);
    store->SetString("MONEY", "250");
    schedule.Tick(600.0);  // 00:10
    clock->AdvanceSeconds(600.0);
    store->SetString("MONEY", "999");
    schedule.Tick(600.0);  // 00:20
  }
  std::vector<BackupInfo> backups = SaveBackups::ForStore(path).List();
  ASSERT_EQ(backups.size(), 3u);
  // The newest backup is damaged too: the one before it is the newest good one.
  WriteFile(backups[0].path, std::string(4096, '\x11'));
  WriteFile(path, std::string(8192, '\x5a'));
  clock->SetSeconds(kStartSeconds + 3600);

  auto store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("MONEY", ""), "250");
  EXPECT_TRUE(log->ContainsPart("trying an older one"));
  EXPECT_TRUE(log->ContainsPart("restored the backup " + backups[1].path + " taken 2026-12-23 00:10:00 UTC"));
  auto report = LastRestoreReport();
  ASSERT_TRUE(report && report->backup);
  EXPECT_EQ(report->backup->path, backups[1].path);
  EXPECT_EQ(report->movedAsideTo, path + ".corrupt-20261223-010000");
  EXPECT_TRUE(fs::exists(report->movedAsideTo));
  // The restored store is a working store again: it writes and reopens.
  store->SetString("MONEY", "300");
  store.reset();
  EXPECT_EQ(SqlitePrefs::Open(path)->GetString("MONEY", ""), "300");
  EXPECT_FALSE(LastRestoreReport());

  // With no good backup left the game starts empty, and says so.
  for (const BackupInfo& b : SaveBackups::ForStore(path).List()) WriteFile(b.path, "junk");
  WriteFile(path, std::string(8192, '\x5a'));
  log->Clear();
  store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(log->ContainsPart("started with an empty store"));
  report = LastRestoreReport();
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->backup);
}

TEST_F(PrefsBackupTest, ABackupOwedWhileTheFileWasAwayIsTakenWhenItComesBack) {
  auto store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  SqlitePrefs* file = nullptr;  // the game runs from memory at first
  BackupSchedule schedule([&] { return file; }, path, 600.0);
  schedule.Start();
  EXPECT_TRUE(log->ContainsPart("the save file is not in use just now"));
  for (int i = 0; i < 30; ++i) schedule.Tick(60.0);  // half an hour: nothing to copy
  EXPECT_TRUE(Names().empty());
  clock->AdvanceSeconds(1800.0);
  file = store.get();
  schedule.Tick(0.1);  // back: the owed backup at once, not ten minutes later
  EXPECT_EQ(Names(), std::vector<std::string>{"prefs-20261223-003000.sqlite"});
  schedule.Tick(599.0);
  EXPECT_EQ(Names().size(), 1u);
  clock->AdvanceSeconds(600.0);
  schedule.Tick(1.0);
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(PrefsBackupTest, ReplaceAllIsOneTransactionThatSurvivesAReopen) {
  auto store = SqlitePrefs::Open(path);
  ASSERT_NE(store, nullptr);
  store->SetString("old", "gone after the replace");
  store->SetInt("ROADLV01", 3);
  std::vector<PrefEntry> entries(3);
  entries[0].key = "ROADLV01";
  entries[0].type = PrefType::Int;
  entries[0].i = 25;
  entries[1].key = "f";
  entries[1].type = PrefType::Float;
  entries[1].f = std::bit_cast<float>(0x00000001u);
  entries[2].key = "t";
  entries[2].type = PrefType::String;
  entries[2].s = std::string("多\0x", 5);
  std::string error;
  ASSERT_TRUE(store->ReplaceAll(entries, &error)) << error;
  auto check = [&](PrefsStore& s) {
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"ROADLV01", "f", "t"}));
    EXPECT_EQ(s.GetInt("ROADLV01", 0), 25);
    EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat("f", 0.f)), 1u);
    EXPECT_EQ(s.GetString("t", ""), std::string("多\0x", 5));
  };
  check(*store);
  store.reset();
  check(*SqlitePrefs::Open(path));

  // A failing row (a key given twice) rolls everything back: file and reads as before.
  store = SqlitePrefs::Open(path);
  entries.push_back(entries[0]);
  EXPECT_FALSE(store->ReplaceAll(entries, &error));
  EXPECT_NE(error.find("\"ROADLV01\""), std::string::npos) << error;
  check(*store);
  store.reset();
  check(*SqlitePrefs::Open(path));
}

}  // namespace
