#pragma once
// Shared set-up of the upgrade, boost, offline and CEO tests: a fresh in-memory store, small
// tables built in code, the real start-up component driving the world lifecycle and the
// per-frame tick, and a journal of bus messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/MemoryPrefs.h"
#include "frame/Launch.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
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
  }
  void TearDown() override {
    scene.reset();
    ClearTables();
    eng::Prefs::SetStore(nullptr);
    WorldTest::TearDown();
  }

  static void ClearTables() {
    RefUpgrade::cacheMap.clear();
    RefCEO::cacheMap.clear();
    RefCEOSkill::cacheMap.clear();
  }

  static RefUpgrade* AddUpgrade(int index, UpgradeType type, int baseCost, float profit, ProfitType kind, int max,
                                float grindRate) {
    auto row = std::make_unique<RefUpgrade>();
    row->Index = index;
    row->UpgradeType = type;
    row->Name = "Upgrade " + std::to_string(index);
    row->Desc = "Bonus {0}";
    row->BaseCost = baseCost;
    row->Profit = profit;
    row->ProfitType = kind;
    row->Max = max;
    row->GrindRate = grindRate;
    return RefUpgrade::cacheMap.Set(index, std::move(row));
  }

  static RefCEO* AddCEO(int index, const std::string& skills, int probability, int cost = 10, int buildingID = 0) {
    auto row = std::make_unique<RefCEO>();
    row->Index = index;
    row->Name = "CEO " + std::to_string(index);
    row->Icon = "ceo_" + std::to_string(index);
    row->Skills = skills;
    row->Probability = probability;
    row->Cost = cost;
    row->BuildingID = buildingID;
    return RefCEO::cacheMap.Set(index, std::move(row));
  }

  static RefCEOSkill* AddSkill(int index, CEOSkillType kind, float add) {
    auto row = std::make_unique<RefCEOSkill>();
    row->Index = index;
    row->CEOSkillType = kind;
    row->Add = add;
    return RefCEOSkill::cacheMap.Set(index, std::move(row));
  }

  // The game as it starts: the start-up component runs the world lifecycle on its first frame
  // and then ticks the boosts every frame.
  // The journal keeps listening, from before the world starts.
  void StartGame() {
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
};

}  // namespace fgtest
