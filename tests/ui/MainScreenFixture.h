#pragma once
// The real game started in a test world: the start-up component runs the world lifecycle on the
// shipped tables and templates, opens the main screen and the money bar; the UI has pointer input
// at the reference size 540x960.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "flow/Launch.h"
#include "sdk/AdManager.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/ScriptedAdSdk.h"
#include "support/Fixture.h"
#include "support/SdkSupport.h"
#include "ui/UIRootTwoD.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/TopDataWindow.h"

namespace fgtest {

// Records every message of the watched kinds with its arguments.
class BusLog {
 public:
  ~BusLog() {
    for (auto& w : watchers_) Send::UnregisterMsg(w->kind, BroadcastCallBack(w.get(), &Watcher::On));
  }
  void Watch(std::initializer_list<SendType> kinds) {
    for (SendType kind : kinds) {
      watchers_.push_back(std::make_unique<Watcher>(Watcher{this, kind}));
      Send::RegisterMsg(kind, BroadcastCallBack(watchers_.back().get(), &Watcher::On));
    }
  }
  struct Entry {
    SendType kind;
    Objs objs;
  };
  std::vector<Entry> entries;
  int Count(SendType kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind;
    return n;
  }
  const Entry* Last(SendType kind) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }

 private:
  struct Watcher {
    BusLog* log;
    SendType kind;
    void On(const Objs& objs) { log->entries.push_back({kind, objs}); }
  };
  std::vector<std::unique_ptr<Watcher>> watchers_;
};

class MainScreenTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Screen::SetSize(540, 960);
    input = std::make_unique<eng::UiInput>(*scene);
    UIRootTwoD::Create();
  }
  void TearDown() override {
    scene->Clear();
    input.reset();
    WorldTest::TearDown();
  }

  // Starts the game with floors 0 to `floors` of world 1 unlocked (-1: none).
  void StartGame(int floors) {
    if (floors >= 0) LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", 1), floors);
    scene->CreateNode("Launch")->AddComponent<Launch>();
    StepFrames(1);
    main = MainWindow::Instance();
    top = TopDataWindow::Instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(top, nullptr);
  }

  // Rewarded ads on the scripted SDK, one loaded and ready; returns the rewarded ad unit.
  ScriptedAdUnit* StartAds() {
    fgtest::UseTestSdkSettings();
    ads = std::make_shared<ScriptedAdSdk>();
    SDKServices::Instance()->SetAdSdk(ads);
    AdManager::Instance()->Init();
    ads->CompleteInit();
    ScriptedAdUnit* rewarded = ads->Unit(AdFormat::Rewarded);
    if (rewarded) rewarded->SucceedLoad();
    return rewarded;
  }

  eng::Node* MainNode(const std::string& path) const { return main->node()->Find(path); }
  eng::Node* TopNode(const std::string& path) const { return top->node()->Find(path); }
  bool Shown(eng::Node* n) const { return n && n->activeInHierarchy(); }
  bool MainShown(const std::string& path) const { return Shown(MainNode(path)); }
  std::string MainText(const std::string& path) const {
    eng::Node* n = MainNode(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  std::string TopText(const std::string& path) const {
    eng::Node* n = TopNode(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  // A tap at the centre of the node, through the real input path, handled in the next frame.
  void Tap(eng::Node* n) {
    ASSERT_NE(n, nullptr);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    eng::Vec2 p;
    ASSERT_TRUE(eng::UiLayout::ScreenCenter(n, p)) << n->Path();
    input->InjectTap(p);
    StepFrames(1);
  }
  void TapMain(const std::string& path) { Tap(MainNode(path)); }

  std::unique_ptr<eng::UiInput> input;
  std::shared_ptr<ScriptedAdSdk> ads;
  MainWindow* main = nullptr;
  TopDataWindow* top = nullptr;
};

}  // namespace fgtest
