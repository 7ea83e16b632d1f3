#pragma once
// Shared set-up of the upgrade, boost, offline and CEO tests: a fresh in-memory store, small
// tables of the test's own loaded the way the game loads its tables, the real start-up component
// driving the world lifecycle and the per-frame tick, and a journal of bus messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/text/NumText.h"
#include "flow/Launch.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace fgtest {

// Writes one line per message of the watched kinds: the kind's name and its arguments
// ("SpeedBoostOpen True", "OfflineTimeGain 300L", "ResearchRefresh P4", "MissionValueAdd ? 186 0i").
class BusJournal {
 public:
  void Watch(std::initializer_list<SendType> kinds) {
    for (SendType kind : kinds) {
      watchers_.push_back(std::make_unique<Watcher>(Watcher{this, kind}));
      Send::RegisterMsg(kind, BroadcastCallBack(watchers_.back().get(), &Watcher::On));
    }
  }
  // Registers the watchers again on a new bus (after a restart); a second registration is a no-op.
  void Rewatch() {
    for (auto& w : watchers_) Send::RegisterMsg(w->kind, BroadcastCallBack(w.get(), &Watcher::On));
  }
  std::vector<std::string> lines;
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

 private:
  struct Watcher {
    BusJournal* journal;
    SendType kind;
    void On(const Objs& objs) {
      std::string line = SendTypeName(kind);
      for (const Box& b : objs) {
        line += ' ';
        if (b.Is<bool>())
          line += b.As<bool>() ? "True" : "False";
        else if (b.Is<double>())
          line += LocalSave::DoubleToText(b.As<double>());
        else if (b.Is<int32_t>())
          line += std::to_string(b.As<int32_t>()) + "i";
        else if (b.Is<int64_t>())
          line += std::to_string(b.As<int64_t>()) + "L";
        else if (b.Is<ProfitType>())
          line.append("P").append(std::to_string(static_cast<int>(b.As<ProfitType>())));
        else
          line += "?";
      }
      journal->lines.push_back(line);
    }
  };
  std::vector<std::unique_ptr<Watcher>> watchers_;
};

class EconomyTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    store = std::make_shared<eng::MemoryPrefs>();
    eng::Prefs::SetStore(store);
    ClearTables();
    oldRoot = eng::Resources::Root();
    MakeResourceRoot();
  }
  void TearDown() override {
    scene.reset();
    ClearTables();
    eng::Resources::SetRoot(oldRoot);
    eng::Prefs::SetStore(nullptr);
    WorldTest::TearDown();
  }

  static void ClearTables() {
    RefUpgrade::cacheMap.clear();
    RefCEO::cacheMap.clear();
    RefCEOSkill::cacheMap.clear();
  }

  // Rows of the three tables under test, written as table text when the game starts. Enumeration
  // cells hold member numbers, which the table format accepts.
  void AddUpgrade(int index, UpgradeType type, int baseCost, float profit, ProfitType kind, int max, float grindRate) {
    upgradeRows += eng::Format("{0}\t{1}\tUpgrade {0}\tUpgrade_WeaponDamage\tBonus {{0}}\t{2}\t{3}\t{4}\t{5}\t{6}\n",
                               index, static_cast<int>(type), baseCost, profit, static_cast<int>(kind), max, grindRate);
  }
  void AddCEO(int index, const std::string& skills, int probability, int cost = 10, int buildingID = 0) {
    ceoRows += eng::Format("{0}\tCEO {0}\t{1}\t{2}\t{3}\tceo_{0}\tA manager\t{4}\tTower {0}\n", index, skills,
                           probability, cost, buildingID);
  }
  void AddSkill(int index, CEOSkillType kind, float add) {
    skillRows += eng::Format("{0}\t{1}\tBonus {{0}}\t{2}\n", index, static_cast<int>(kind), add);
  }

  // The game as it starts: the start-up component loads the tables, runs the world lifecycle on
  // its first frame and then ticks the boosts every frame. The journal keeps listening, from
  // before the world starts.
  void StartGame() {
    WriteTables();
    journal.Rewatch();
    BeforeStart();
    scene->CreateNode("Launch")->AddComponent<Launch>();
    StepFrames(1, 0.f);
  }
  // Runs on the fresh singletons of every start, before the world lifecycle.
  virtual void BeforeStart() {}

  // Ends the process and starts it again on the same store (the UTC clock keeps going).
  void Restart() {
    scene.reset();
    SingletonRegistry::ResetAllForTests();
    scene = std::make_unique<eng::Scene>();
    eng::Scene::SetCurrent(scene.get());
    StartGame();
  }

  std::string Stored(const std::string& key) { return LocalSave::GetString(key, "<none>"); }

  std::shared_ptr<eng::MemoryPrefs> store;
  BusJournal journal;

 private:
  // A resource root of this test's own: the game's content as it is, except the three tables
  // under test, which the test writes.
  void MakeResourceRoot() {
    namespace fs = std::filesystem;
    root = TempDir();
    const fs::path real(oldRoot);
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() == "refdata") continue;
      fs::create_directory_symlink(fs::absolute(entry.path()), fs::path(root) / entry.path().filename());
    }
    fs::create_directories(fs::path(root) / "refdata");
    for (const auto& entry : fs::directory_iterator(real / "refdata")) {
      const std::string name = entry.path().stem().string();
      if (name != "upgrade" && name != "ceo" && name != "ceoskill")
        fs::copy_file(entry.path(), fs::path(root) / "refdata" / entry.path().filename());
    }
    eng::Resources::SetRoot(root);
  }
  void WriteTables() {
    WriteTable("upgrade", "Index\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate",
               upgradeRows);
    WriteTable("ceo", "Index\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName", ceoRows);
    WriteTable("ceoskill", "Index\tCEOSkillType\tDesc\tAdd", skillRows);
  }
  void WriteTable(const std::string& name, const std::string& fields, const std::string& rows) {
    std::ofstream(root + "/refdata/" + name + ".txt", std::ios::trunc) << "test table\n" << fields << "\n" << rows;
  }

  std::string oldRoot;
  std::string root;
  std::string upgradeRows, ceoRows, skillRows;
};

}  // namespace fgtest
