// The save tools on a save the real game wrote: every key it writes is in the key index with a
// sound value, export then import into another save folder keeps every key exactly, bad files
// change nothing, and an import in play restarts the world from the imported save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/host/GameHost.h"
#include "base/GameSettings.h"
#include "base/Lang.h"
#include "base/SaveFile.h"
#include "base/SaveKeyIndex.h"
#include "base/Singleton.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "engine/core/StdCompat.h"
#include "engine/prefs/Backup.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/LevelMgr.h"
#include "flow/SaveTools.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"
#include "support/Fixture.h"
#include "ui/SaveNotice.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/screens/SaveToolsSection.h"
#include "ui/screens/SettingsWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/ResetFloorWindow.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a player does in a minute: collect, open the next floor, raise floors, buy upgrades.
void PlayAMinute(GameHost& host) {
  for (int s = 0; s < 60; ++s) {
    host.RunSeconds(1.0, 0.1f);
    CurrencyMgr::Instance()->MoneyTempToTrue();
    if (WindowMgr::Instance()->IsOpen("NewFloorWindow")) NewFloorWindow::CloseThis();
    RoadMgr* roads = RoadMgr::Instance();
    if (!roads->Current()) continue;
    int next = roads->m_RoadFLV + 1;
    if (RoadControl* rc = next < 10 ? roads->Current()->GetControl(next) : nullptr; rc && rc->roadLockUI) {
      RoadLockUI* lock = rc->roadLockUI.get();
      if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Money)
        lock->OnTimeLockPreClick();
      else if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Diamond)
        lock->OnTimeLockClick();
      else
        lock->OnLockClick();
    }
    for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh) {
      RoadControl* rc = roads->Current()->GetControl(bh);
      if (!rc || !rc->roadUI) continue;
      if (rc->RoadLV() >= 25 && bh == 0 && rc->ReSet() == 0) {
        rc->roadUI->OnReSetClick();  // the confirmation window, then its reset button
        if (ResetFloorWindow* w = ResetFloorWindow::Instance()) w->OnResetClick();
      } else if (rc->RoadLV() < 25)
        rc->roadUI->OnUpGradeClick();
    }
    for (auto& list : UpgradeMgr::Instance()->upgradeDic)
      for (auto& u : list.list)
        if (u->CanUpgrade()) u->Upgrade(false);
  }
}

class SaveToolsTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    scene.reset();  // the host makes its own scene
  }
  GameOptions Options(const std::string& dir) {
    GameOptions o;
    o.saveDir = dir;
    o.seed = 7;
    o.nowSeconds = kStartSeconds;
    o.manualClock = true;
    o.logToStderr = false;
    return o;
  }
  // A game played for some minutes in each world, rich enough to open floors and buy upgrades.
  std::unique_ptr<GameHost> PlayedGame(const std::string& dir) {
    GameOptions o = Options(dir);
    GameOptions::Preset money{"MONEY", GameOptions::Preset::Type::String, "1E+40"};
    GameOptions::Preset diamonds{"DIAMOND", GameOptions::Preset::Type::String, "100000"};
    o.presets = {money, diamonds};
    auto host = std::make_unique<GameHost>(o);
    EXPECT_TRUE(host->Start());
    for (int m = 0; m < 4; ++m) PlayAMinute(*host);
    CEOMgr::Instance()->RandomHire(false);
    GameSettings::Instance()->SetMusicVolume(0.3f);  // a float that has no short decimal
    GameSettings::Instance()->SetNotation(AcNumMgr::Notation::Engineering);
    LevelMgr::Instance()->GoToWorld(2);
    for (int m = 0; m < 3; ++m) PlayAMinute(*host);
    LevelMgr::Instance()->GoToWorld(1);
    PlayAMinute(*host);
    return host;
  }
};

bool Same(const std::vector<eng::PrefEntry>& a, const std::vector<eng::PrefEntry>& b, std::string* diff) {
  std::map<std::string, std::string> x, y;
  auto text = [](const eng::PrefEntry& e) {
    switch (e.type) {
      case eng::PrefType::Int: return "int " + std::to_string(e.i);
      case eng::PrefType::Float: return "float " + std::to_string(eng::BitCast<uint32_t>(e.f));
      case eng::PrefType::String: return "string " + e.s;
    }
    return std::string();
  };
  for (auto& e : a) x[e.key] = text(e);
  for (auto& e : b) y[e.key] = text(e);
  for (auto& [k, v] : x)
    if (y[k] != v) *diff += k + ": " + v + " / " + y[k] + "\n";
  for (auto& [k, v] : y)
    if (!x.count(k)) *diff += k + ": - / " + v + "\n";
  return diff->empty();
}

TEST_F(SaveToolsTest, APlayedSaveIsAllInTheIndexAndMovesToAnotherFolderExactly) {
  const std::string tmp = TempDir(), dirA = tmp + "/a", dirB = tmp + "/b";
  std::unique_ptr<GameHost> host = PlayedGame(dirA);

  // Every key the game wrote is one the index knows, of the right type and in range.
  std::vector<eng::PrefEntry> played = eng::Prefs::Store().Entries();
  SaveKeyIndex::RecordRule tables = SaveTools::TableRecords();
  std::set<std::string_view> families;
  for (const eng::PrefEntry& e : played) {
    EXPECT_EQ(SaveKeyIndex::Check(e, tables), "") << e.key;
    if (auto m = SaveKeyIndex::Find(e.key)) families.insert(m->family->pattern);
  }
  // The play reached both worlds' floors, the upgrades, a CEO, the missions and the permit.
  for (const char* f : {"ROADLV{f}{w}", "RESET{f}{w}", "TEMPMONEY{w}", "ROADFLV{w}", "{r}_UpgradeLv", "CEOLv_{r}",
                        "MissionDataID_{s}", "LOCKTIMEEND{w}", "OfflineDate", "AchievementCurValue_{r}",
                        "SettingMusicVolume", "StatMoneyEarned", "StatKills{f}{w}", "StatPlaySeconds"})
    EXPECT_TRUE(families.count(f)) << f;
  EXPECT_TRUE(eng::Prefs::HasKey("ROADLV02") && eng::Prefs::HasKey("TEMPMONEY2"));

  const std::string file = tmp + "/save.json";
  SaveTools::Result out = SaveTools::Export(file);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.message.find("warning"), std::string::npos) << out.message;
  host->Quit();
  host.reset();
  SingletonRegistry::ResetAllForTests();

  // Another save folder, with a game of its own, takes it whole.
  {
    GameHost other(Options(dirB));
    ASSERT_TRUE(other.Start());
    other.RunSeconds(2.0, 0.1f);
  }
  SingletonRegistry::ResetAllForTests();
  GameHost tool(Options(dirB));
  ASSERT_TRUE(tool.OpenSave());
  const std::vector<eng::PrefEntry> before = eng::Prefs::Store().Entries();
  const size_t backupsBefore = eng::SaveBackups::ForStore(dirB + "/prefs.sqlite").List().size();

  // Bad files first: each is refused with exit code 2, and neither the store nor its backups move.
  std::string good = ReadAll(file);
  std::vector<std::string> unused;
  std::vector<eng::PrefEntry> tampered = SaveFile::Read(good, &unused)->entries;
  for (auto& e : tampered)
    if (e.key == "ROADLV01") e.i = 26;
  struct Bad {
    const char* name;
    std::string text;
    const char* message;
  };
  const Bad bad[] = {
      {"truncated", good.substr(0, good.size() - 40), "the file ends early"},
      {"tampered", good.substr(0, good.find("\"ROADLV01\"")) + "\"ROADLV01\", \"type\": \"int\", \"value\": 2}," +
                       good.substr(good.find("\n", good.find("\"ROADLV01\""))),
       "the checksum does not match"},
      {"out of range", SaveFile::Write(tampered, "0.1.0", kStartSeconds), "key \"ROADLV01\": 26 is out of range (1 to 25)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const std::string path = tmp + "/bad.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << b.text;
    SaveTools::Result r = SaveTools::Import(path);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(b.message), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("nothing was changed"), std::string::npos) << r.message;
    std::string diff;
    EXPECT_TRUE(Same(before, eng::Prefs::Store().Entries(), &diff)) << diff;
    EXPECT_EQ(eng::SaveBackups::ForStore(dirB + "/prefs.sqlite").List().size(), backupsBefore);
  }

  SaveTools::Result in = SaveTools::Import(file);
  ASSERT_TRUE(in.ok()) << in.message;
  std::string diff;
  EXPECT_TRUE(Same(played, eng::Prefs::Store().Entries(), &diff)) << diff;
  // The save it replaced is kept as a backup, and that backup holds what was there before.
  std::vector<eng::BackupInfo> backups = eng::SaveBackups::ForStore(dirB + "/prefs.sqlite").List();
  ASSERT_EQ(backups.size(), backupsBefore + 1);
  EXPECT_NE(in.message.find(backups.front().path), std::string::npos) << in.message;
  // Opened as a copy: a backup is never opened in place.
  fs::copy_file(backups.front().path, dirB + "/check.sqlite");
  auto previous = eng::SqlitePrefs::Open(dirB + "/check.sqlite");
  ASSERT_NE(previous, nullptr);
  diff.clear();
  EXPECT_TRUE(Same(before, previous->Entries(), &diff)) << diff;
}

TEST_F(SaveToolsTest, AnImportInPlayRestartsTheWorldFromTheImportedSave) {
  const std::string dir = TempDir();
  std::unique_ptr<GameHost> host = PlayedGame(dir);
  const std::string file = dir + "/" + SaveTools::ExportFileName();
  ASSERT_TRUE(SaveTools::Export(file).ok());
  const int level0 = RoadMgr::Instance()->Current()->GetControl(0)->RoadLV();
  const double money = CurrencyMgr::Instance()->Money();

  // Play on: the floor climbs, money moves; then the exported save comes back.
  CurrencyMgr::Instance()->SetMoney(1.0);
  LevelMgr::Instance()->GoToWorld(2);
  SaveTools::Result r = SaveTools::ImportInGame(file);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(LevelMgr::Instance()->GameLv(), 1);
  EXPECT_EQ(RoadMgr::Instance()->Current()->GetControl(0)->RoadLV(), level0);
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), money);
  // Nothing the session held from before the import is written over the imported save.
  std::vector<std::string> unused;
  std::optional<SaveFile::Parsed> file0 = SaveFile::Read(ReadAll(file), &unused);
  ASSERT_TRUE(file0);
  for (const eng::PrefEntry& e : file0->entries)
    for (const char* key : {"ROADFLV1", "ROADLV01", "QelSDK_COUNT_MINUTE_KEY", "PLAYER_AD_COUNT", "HireCEOCount"})
      if (e.key == key) {
        EXPECT_EQ(e.type, eng::PrefType::Int) << key;
        EXPECT_EQ(e.i, eng::Prefs::GetInt(key, -1)) << key;
      }

  host->RunSeconds(5.0, 0.1f);
  EXPECT_EQ(eng::Prefs::GetInt("GAMELV", 0), 1);
  // A bad file in play changes nothing and keeps the world running.
  std::ofstream(dir + "/bad.json") << "{\"format\": \"floorguard-save\", \"formatVersion\": 7}";
  r = SaveTools::ImportInGame(dir + "/bad.json");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.message.find("format version 7 is newer"), std::string::npos) << r.message;
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), money);
  EXPECT_TRUE(LevelMgr::Instance()->IsStart);
}

TEST_F(SaveToolsTest, ADamagedSaveComesBackFromTheNewestGoodBackupWithANotice) {
  const std::string dir = TempDir();
  std::vector<eng::PrefEntry> atBackup;
  int64_t takenAt = 0;
  {
    GameHost host(Options(dir));
    ASSERT_TRUE(host.Start());
    PlayAMinute(host);
    ASSERT_NE(host.backups(), nullptr);
    std::string error;
    auto b = host.backups()->TakeNow(&error);
    ASSERT_TRUE(b) << error;
    takenAt = b->takenAt;
    atBackup = eng::Prefs::Store().Entries();
    host.Quit();
  }
  SingletonRegistry::ResetAllForTests();
  std::ofstream(dir + "/prefs.sqlite", std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');

  GameHost host(Options(dir));
  ASSERT_TRUE(host.Start());
  // Straight after the restore, before the game has written anything: the backup, whole.
  std::string diff;
  EXPECT_TRUE(Same(atBackup, eng::Prefs::Store().Entries(), &diff)) << diff;
  auto report = eng::LastRestoreReport();
  ASSERT_TRUE(report && report->backup);
  EXPECT_EQ(report->backup->takenAt, takenAt);
  EXPECT_GE(eng::Prefs::GetInt("ROADFLV1", -1), 0);  // the minute of play is there
  host.RunSeconds(0.5, 0.1f);
  // The player is told which backup came back, and from when.
  eng::Node* notice = UIRootTwoD::Instance()->systemCanvas.get()->Find("SaveNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(notice->Find("Text")->GetComponent<eng::Text>()->text(),
            Lang::Format("save.restored", eng::SaveBackups::DescribeTime(takenAt)));
  host.RunSeconds(kSaveNoticeSeconds + 1.0, 0.5f);
  EXPECT_FALSE(notice->activeInHierarchy());
  host.Quit();
}

TEST_F(SaveToolsTest, TheSettingsWindowExportsAndImportsThroughTheSaveFolder) {
  const std::string dir = TempDir();
  std::unique_ptr<GameHost> host = PlayedGame(dir);
  WindowMgr::Instance()->OpenWindow("SettingsWindow");
  host->RunSeconds(0.5, 0.1f);
  SettingsWindow* win = SettingsWindow::Instance();
  ASSERT_NE(win, nullptr);
  eng::Node* section = win->node()->Find("Root/BG/SaveTools");
  ASSERT_TRUE(section && section->activeInHierarchy());
  auto status = [&] { return section->Find("txtStatus")->GetComponent<eng::Text>()->text(); };
  auto tap = [&](const char* button) { section->Find(button)->GetComponent<eng::Button>()->Click(); };
  const std::string importPath = dir + "/" + SaveToolsSection::kImportFileName;
  EXPECT_EQ(status(), Lang::Format("save.importFrom", importPath));

  // Export: a new file in the save folder, and the section says where.
  tap("btnExport");
  std::string exported;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("floorguard-save-")) exported = e.path().string();
  ASSERT_FALSE(exported.empty());
  EXPECT_EQ(status(), Lang::Format("save.exported", exported));
  // A change of language writes the line again in the new one, and back.
  const std::string english = status();
  win->ChooseLanguage(static_cast<int>(Language::Chinese));
  EXPECT_EQ(status(), Lang::Format("save.exported", exported));
  EXPECT_NE(status(), english);
  win->ChooseLanguage(static_cast<int>(Language::English));
  EXPECT_EQ(status(), english);
  const double money = CurrencyMgr::Instance()->Money();
  const int floors = RoadMgr::Instance()->m_RoadFLV;

  // A bad file under the import name: nothing changes, and the section says what is wrong.
  std::ofstream(importPath) << "{\"format\": \"floorguard-save\", \"formatVersion\": 1";
  CurrencyMgr::Instance()->SetMoney(7.0);
  tap("btnImport");
  EXPECT_NE(status().find("the file ends early"), std::string::npos) << status();
  tap("btnImport");  // refused again: a bad file is never asked about
  EXPECT_NE(status().find("the file ends early"), std::string::npos) << status();
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), 7.0);

  // The exported file under the import name: two taps bring the exported game back.
  fs::copy_file(exported, importPath, fs::copy_options::overwrite_existing);
  tap("btnImport");
  EXPECT_EQ(status(), Lang::Format("save.confirmImport", importPath));
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), 7.0);  // the first tap only asks
  tap("btnImport");
  EXPECT_EQ(status(), Lang::Format("save.imported", importPath));
  EXPECT_EQ(CurrencyMgr::Instance()->Money(), money);
  EXPECT_EQ(RoadMgr::Instance()->m_RoadFLV, floors);
  host->RunSeconds(1.0, 0.1f);
  EXPECT_TRUE(LevelMgr::Instance()->IsStart);
  host->Quit();
}

}  // namespace
