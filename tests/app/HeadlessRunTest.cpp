#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/ScenarioRunner.h"
#include "base/Singleton.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "flow/GameStateMgr.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"
#include "support/Fixture.h"
#include "ui/BaseWindowWrapper.h"

namespace {

// The analytics events sent since the previous call, as "kind name" (the desktop analytics
// service is started first, so that what waited for it is delivered).
std::vector<std::string> SentEvents() {
  AnalyticsManager::InstantiateAnalytics();
  std::vector<std::string> out;
  for (auto& r : SDKServices::Instance()->Events().TakeNew())
    if (r.service == "analytics" && r.kind != "init") out.push_back(r.kind + " " + r.name);
  return out;
}

class HeadlessRunTest : public fgtest::WorldTest {
 protected:
  std::string ReadLog(const std::string& dir) {
    std::ifstream in(dir + "/floorguard.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  GameOptions Options(const std::string& dir) {
    GameOptions o;
    o.saveDir = dir;
    o.seed = 7;
    o.nowSeconds = kStartSeconds;
    o.logToStderr = false;
    return o;
  }
};

TEST_F(HeadlessRunTest, StartsThroughLaunchAndKeepsStateAcrossRuns) {
  std::string dir = TempDir();
  scene.reset();  // the host makes its own scene
  {
    GameHost host(Options(dir));
    ASSERT_TRUE(host.Start());
    host.RunSeconds(2.0, 1.f / 60.f);
    EXPECT_EQ(GameStateMgr::Instance()->curState, GameState::Main);
    host.Quit();
    EXPECT_TRUE(host.quit());
  }
  std::string text = ReadLog(dir);
  size_t a = text.find(" Launch Awake Begin......");
  size_t b = text.find(" QelFrameWork Version:0.1.9");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);

  SingletonRegistry::ResetAllForTests();
  GameHost again(Options(dir));
  ASSERT_TRUE(again.Start());
  again.RunSeconds(0.1, 1.f / 60.f);
  EXPECT_EQ(eng::Prefs::GetInt("ONCETIME", 0), 1);
  auto sent = SentEvents();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "progression Start:1"), sent.end());
  // No second first-launch event.
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "design level:WorldNumber_0001:NowLevel_0"), sent.end());
  again.Quit();
}

TEST_F(HeadlessRunTest, RunnerCommandsAndFailures) {
  std::string dir = TempDir();
  scene.reset();
  GameOptions o = Options(dir);
  GameOptions::Preset p;
  ASSERT_EQ(ParsePreset("GAMELV=int:2", p), "");
  o.presets.push_back(p);
  GameHost host(o);
  std::ostringstream out;
  ScenarioRunner runner(host, out, 1.f / 60.f);
  ASSERT_TRUE(host.Start());
  std::istringstream script(
      "# a comment\n"
      "\n"
      "wait 0.5\n"
      "pref GAMELV\n"
      "pref NOSUCHKEY\n"
      "active Launch\n"
      "active Nowhere/x\n"
      "clock 30\n"
      "focus lost\n"
      "focus gained\n");
  EXPECT_EQ(runner.RunScript(script, "s"), 0);
  EXPECT_EQ(out.str(),
            "GAMELV = 2\n"
            "NOSUCHKEY missing\n"
            "Launch active=true\n"
            "Nowhere/x missing\n");
  EXPECT_EQ(host.manualClock()->NowSeconds(), kStartSeconds + 30);  // 0.5 s of frames rounds away

  std::ostringstream out2;
  ScenarioRunner r2(host, out2, 1.f / 60.f);
  std::istringstream bad("wait 0\nbogus 1 2\nwait 1\n");
  EXPECT_EQ(r2.RunScript(bad, "bad.fgs"), 1);
  EXPECT_EQ(out2.str(), "bad.fgs:2: unknown command: bogus\n");
  EXPECT_NE(r2.RunLine("wait -1"), "");
  EXPECT_NE(r2.RunLine("focus maybe"), "");
  host.Quit();
}

TEST(PresetParse, Cases) {
  GameOptions::Preset p;
  EXPECT_EQ(ParsePreset("MONEY=string:1E+15", p), "");
  EXPECT_EQ(p.key, "MONEY");
  EXPECT_EQ(p.value, "1E+15");
  EXPECT_EQ(ParsePreset("F=float:0.5", p), "");
  EXPECT_NE(ParsePreset("F=float:abc", p), "");
  EXPECT_NE(ParsePreset("I=int:5.0", p), "");
  EXPECT_NE(ParsePreset("I=int:99999999999", p), "");
  EXPECT_NE(ParsePreset("noequals", p), "");
  EXPECT_NE(ParsePreset("K=bool:1", p), "");
  EXPECT_EQ(ParsePreset("S=string:a=b:c", p), "");
  EXPECT_EQ(p.value, "a=b:c");
}

}  // namespace

namespace {

// A window with a close button, as a window template carries it.
struct RunnerTestWindow : BaseWindowWrapper<RunnerTestWindow> {
  void InitCtrl() override {
    if (auto* b = node()->Find("Root/BG/btnClose"))
      b->GetComponent<eng::Button>()->onClick.AddListener([this] { CloseWindow(); });
  }
};

class RunnerWindowTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::ComponentRegistry::Add<RunnerTestWindow>();
  }
};

TEST_F(RunnerWindowTest, TapsACloseButtonThroughTheRealInputPath) {
  std::string dir = TempDir();
  scene.reset();
  eng::Prefabs::Register("ui/Win_RunnerTestWindow", eng::Prefabs::Build(R"({
    "name": "Win_RunnerTestWindow",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   {"type": "WindowInfo", "windowType": "Modal", "mask": true}, {"type": "RunnerTestWindow"}],
    "children": [{"name": "Root", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "BG", "components": [{"type": "RectTransform", "sizeDelta": [480, 400]}, {"type": "Image", "sprite": "panel"}],
        "children": [{"name": "btnClose", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-34, -34], "sizeDelta": [56, 56]},
          {"type": "Image", "sprite": "close"}, {"type": "Button"}]}]}]}]})",
                                                                        "test"));
  GameOptions o;
  o.saveDir = dir;
  o.seed = 3;
  o.nowSeconds = kStartSeconds;
  o.logToStderr = false;
  GameHost host(o);
  std::ostringstream out;
  ScenarioRunner runner(host, out, 1.f / 60.f);
  ASSERT_TRUE(host.Start());
  std::istringstream script(
      "wait 0.2\n"
      "open RunnerTestWindow\n"
      "windows\n"
      "active Win_RunnerTestWindow/Root/BG/btnClose\n"
      "tap Win_RunnerTestWindow/Root/BG/btnClose\n"
      "windows\n"
      "tap Win_RunnerTestWindow/Root/BG/btnClose\n");
  EXPECT_EQ(runner.RunScript(script, "w.fgs"), 1);  // the last tap finds the button hidden
  std::string text = out.str();
  EXPECT_NE(text.find("windows = MainWindow TopDataWindow RunnerTestWindow\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Win_RunnerTestWindow/Root/BG/btnClose active=true\n"), std::string::npos) << text;
  EXPECT_NE(text.find("windows = MainWindow TopDataWindow\n"), std::string::npos) << text;
  EXPECT_NE(text.find("w.fgs:7: tap Win_RunnerTestWindow/Root/BG/btnClose: inactive"), std::string::npos) << text;
  EXPECT_EQ(runner.RunLine("expect-windows MainWindow TopDataWindow"), "");
  EXPECT_NE(runner.RunLine("expect-windows MainWindow"), "");
  host.Quit();
  eng::Prefabs::Forget("ui/Win_RunnerTestWindow");
}

}  // namespace
