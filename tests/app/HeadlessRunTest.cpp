/*
 * Starts a GameHost without a screen on a temporary save folder, drives it with a fixed frame step
 * or with ScenarioRunner lines, and then checks what it left in preferences, log, singletons and
 * scene nodes. A test drops the fixture's scene before it builds a host, because the host makes
 * its own. Singletons, the resource root and registered prefabs outlive a host, so a test that
 * starts a second game resets the singletons first, and one that changes the root or registers a
 * prefab undoes it at its end. Preset parsing is checked by itself, with no host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/ScenarioRunner.h"
#include "app/sim/SimDemo.h"
#include "base/CurrentWorld.h"
#include "base/Lang.h"
#include "base/Singleton.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/GameStateMgr.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"
#include "support/Fixture.h"
#include "support/SdkSupport.h"
#include "ui/BaseWindowWrapper.h"

namespace {

using fgtest::SentEvents;

class HeadlessRunTest : public fgtest::WorldTest {
 protected:
  // A log that cannot be opened gives an empty string, so the caller's searches come back as npos
  // and its assertions fail there.
  std::string ReadLog(const std::string& dir) {
    std::ifstream in(dir + "/floorguard.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Seed and start time are fixed so that a run repeats exactly and clock checks can be written as
  // kStartSeconds plus an offset. The folder is the caller's, which lets two hosts share one save.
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
    // The inner scope destroys the first host before the second opens the same folder, since a
    // save folder takes one game at a time.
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

  // Without this the second host would find the managers of the first still in memory, and the
  // checks below would not prove that the state came from the stored save.
  SingletonRegistry::ResetAllForTests();
  GameHost again(Options(dir));
  ASSERT_TRUE(again.Start());
  again.RunSeconds(0.1, 1.f / 60.f);
  // A short run is enough here: the flag was stored by the first run and is only read back.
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
  // Comment and blank lines print nothing. A missing key or node is an answer, not a failure: it
  // prints a "missing" line and the script still returns 0.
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
  out2.str("");
  // With "try" a failing command becomes a printed line and the result stays empty, while a
  // succeeding one prints nothing. A "try" inside a "try" is itself refused. The output was
  // emptied just before, so the comparison below sees this one message alone.
  EXPECT_EQ(r2.RunLine("try bogus 1"), "");
  EXPECT_EQ(r2.RunLine("try wait 0"), "");
  EXPECT_NE(r2.RunLine("try try wait 0"), "");
  EXPECT_EQ(out2.str(), "try: unknown command: bogus\n");
  host.Quit();
}

// Hostile numbers and inputs are refused with a line, never overflow a frame count or the clock.
TEST_F(HeadlessRunTest, RunnerRefusesOutOfRangeInput) {
  std::string dir = TempDir();
  scene.reset();
  GameHost host(Options(dir));
  std::ostringstream out;
  ScenarioRunner runner(host, out, 1.f / 60.f);
  ASSERT_TRUE(host.Start());
  // The values fail for different reasons: 1e400 is beyond a double, 9e18 fits in 64 bits as
  // seconds but not once multiplied by 1000 for milliseconds, and 604801 is one second more than
  // seven days.
  for (const char* line : {"wait 1e308", "wait 604801", "drag 0 0 1e9 0 1", "drag 0 0 10 10 1e9", "clock 9e18",
                           "clock -9e18", "clock 1e400"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(runner.RunLine(line), "");
  }
  // The refused clock lines must not have moved the time even partly.
  EXPECT_EQ(host.manualClock()->NowSeconds(), kStartSeconds);
  EXPECT_EQ(runner.RunLine("clock -12614400000"), "");  // four centuries back stops at 1970
  EXPECT_EQ(host.manualClock()->NowMilliseconds(), 0);

  // 102400 bytes with no line break, so the reader has to give up at its limit of 65536 instead of
  // collecting the whole line.
  std::string endless(100 * 1024, 'x');
  std::istringstream longLine(endless);
  EXPECT_EQ(runner.RunScript(longLine, "long.fgs"), 1);
  EXPECT_EQ(out.str(), "long.fgs:1: line longer than 65536 bytes\n");

  std::ifstream in;
  EXPECT_EQ(OpenScriptFile(dir, in), "the script " + dir + " is not a file");
  // A device opens like a file but this one never ends, so it has to be turned away by its kind
  // before anything is read.
  EXPECT_EQ(OpenScriptFile("/dev/zero", in), "the script /dev/zero is not a file");
  EXPECT_EQ(OpenScriptFile(dir + "/none.fgs", in), "the script " + dir + "/none.fgs does not exist");
  host.Quit();
}

// The UTC clock start saturates at the ends of its range instead of overflowing.
TEST_F(HeadlessRunTest, ClockStartAtTheEndsOfInt64Saturates) {
  for (int64_t now : {INT64_MAX, INT64_MIN}) {
    SingletonRegistry::ResetAllForTests();
    std::string dir = TempDir();
    scene.reset();
    GameOptions o = Options(dir);
    o.nowSeconds = now;
    GameHost host(o);
    ASSERT_TRUE(host.Start());
    host.RunSeconds(1.0, 1.f / 60.f);
    // Both starts are first clamped to the clock's range, then one second of frames is added. At
    // the top there is no room left, so the time stays at the maximum; at the bottom it moves up
    // by 1000 ms.
    EXPECT_EQ(host.manualClock()->NowMilliseconds(),
              now > 0 ? eng::ManualClock::kMaxMilliseconds : eng::ManualClock::kMinMilliseconds + 1000);
    host.Quit();
  }
}

// Broken content is reported and the game plays on: a window template missing or not JSON gives
// the window manager's line; an assets folder that is not there stops the start with one line.
TEST_F(HeadlessRunTest, BrokenWindowTemplatesAndMissingAssetsFolder) {
  ExpectErrors({"Failed UIPrb_Local from ui/Win_NewFloorWindow", "无法获得窗口NewFloorWindow资源！",
                "Prefab ui/Win_TopDataWindow: invalid JSON: [", "Failed UIPrb_Local from ui/Win_TopDataWindow",
                "无法获得窗口TopDataWindow资源！", "open window fail window is null TopDataWindow",
                "The game's assets folder"});
  namespace fs = std::filesystem;
  const std::string original = eng::Resources::Root();
  struct Case {
    const char* file;
    const char* content;  // nullptr: the file is removed
    const char* window;
  };
  for (const Case& c : {Case{"ui/Win_NewFloorWindow.json", nullptr, "NewFloorWindow"},
                        Case{"ui/Win_TopDataWindow.json", "{ \"name\": ", "TopDataWindow"}}) {
    SCOPED_TRACE(c.file);
    SingletonRegistry::ResetAllForTests();
    // Templates parsed by an earlier pass would otherwise be served from memory, and the damaged
    // file would never be read.
    eng::Prefabs::ClearCache();
    std::string dir = TempDir();
    scene.reset();
    // The damage is done to a copy, so the real assets stay whole for the next case and for other
    // tests.
    fs::copy(original, dir + "/assets", fs::copy_options::recursive);
    if (c.content)
      std::ofstream(dir + "/assets/" + c.file, std::ios::trunc) << c.content;
    else
      fs::remove(dir + "/assets/" + c.file);
    eng::Resources::SetRoot(dir + "/assets");
    {
      GameHost host(Options(dir + "/save"));
      ASSERT_TRUE(host.Start());
      host.RunSeconds(5.0, 1.f / 30.f);
      EXPECT_EQ(eng::Prefs::GetInt("ONCETIME", 0), 1);  // the start ran to its end
      host.Quit();
    }
    // Exactly one line per broken window, although the game ran for five seconds: the failure is
    // not repeated every frame.
    EXPECT_EQ(log->Count(std::string("无法获得窗口") + c.window + "资源！"), 1);
  }
  eng::Resources::SetRoot(TempDir() + "/no-such-folder");
  // Lines of the two cases above would spoil the count below, which allows the failed start a
  // single line.
  log->Clear();
  {
    GameHost host(Options(TempDir()));
    EXPECT_FALSE(host.Start());
  }
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_TRUE(log->ContainsPart("assets folder"));
  // The root is shared by the whole process; left on the missing folder, later tests could not
  // load their content.
  eng::Resources::SetRoot(original);
  eng::Prefabs::ClearCache();
}

// One game per save folder; a store that cannot be written shows the warning strip.
TEST_F(HeadlessRunTest, SecondGameOnAFolderIsRefusedAndAnUnwritableStoreIsShown) {
  ExpectErrors({"Preference store", "Another Floorguard is already running"});
  std::string dir = TempDir();
  scene.reset();
  {
    GameHost first(Options(dir));
    ASSERT_TRUE(first.Start());
    EXPECT_FALSE(first.savingPaused());
    // Built while the first host is still alive and holding the folder, which is the condition
    // under test.
    GameHost second(Options(dir));
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(second.saveFolderInUse());
    EXPECT_TRUE(log->ContainsPart("Another Floorguard is already running on the save folder " + dir));
    first.Quit();
  }
  SingletonRegistry::ResetAllForTests();
  std::string blocked = TempDir() + "/blocked";
  std::filesystem::create_directories(blocked + "/prefs.sqlite");  // a folder where the file belongs
  GameHost host(Options(blocked));
  ASSERT_TRUE(host.Start());
  host.RunSeconds(0.5, 1.f / 30.f);
  EXPECT_TRUE(host.savingPaused());
  eng::Node* strip = host.scene().FindPath("SaveWarning");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->activeInHierarchy());
  ASSERT_NE(strip->Find("Text"), nullptr);  // the text comes from the string table of the game's language
  const std::string& said = strip->Find("Text")->GetComponent<eng::Text>()->text();
  EXPECT_EQ(said, Lang::Get("save.notSaving"));
  // Guards the check above, which would also pass if the string table had no entry and the lookup
  // handed back the key itself.
  EXPECT_NE(said, "save.notSaving");
  host.Quit();
}

// Stored levels, floors and worlds beyond their ranges read as the nearest end, never overflow.
TEST_F(HeadlessRunTest, HostileStoredLevelsReadIntoTheirRanges) {
  std::string dir = TempDir();
  scene.reset();
  GameOptions o = Options(dir);
  // In the floor keys the first digit is the floor and the second the world, so ROADLV01 is floor
  // 0 of world 1. GAMELV reads as 1, which makes world 1 the one whose values are checked:
  // 2147483647 becomes level 25 for floor 0, the lowest integer becomes level 1 for floor 1, and a
  // reset count of -5 becomes 0.
  for (const char* set : {"GAMELV=int:-2147483648", "ROADFLV1=int:2147483647", "ROADLV01=int:2147483647",
                          "ROADLV11=int:-2147483648", "RESET01=int:-5", "ROADFLV2=int:-2147483648"}) {
    GameOptions::Preset p;
    ASSERT_EQ(ParsePreset(set, p), "");
    o.presets.push_back(p);
  }
  GameHost host(o);
  ASSERT_TRUE(host.Start());
  host.RunSeconds(3.0, 1.f / 30.f);
  EXPECT_EQ(CurrentWorld::GameLv(), 1);
  RoadMgr* roads = RoadMgr::Instance();
  EXPECT_EQ(roads->RoadFLV(), 9);
  ASSERT_FALSE(roads->roadMsgSums.empty());
  RoadControl* floor0 = roads->roadMsgSums[0].GetControl(0);
  RoadControl* floor1 = roads->roadMsgSums[0].GetControl(1);
  ASSERT_TRUE(floor0 && floor1);
  EXPECT_EQ(floor0->RoadLV(), 25);
  EXPECT_EQ(floor0->ReSet(), 0);
  EXPECT_EQ(floor1->RoadLV(), 1);
  EXPECT_TRUE(log->ContainsPart("Saved value ROADLV01 = 2147483647 is outside 1...25; read as 25"));
  host.Quit();
}

// An empty result means success, otherwise it is the error text. The key ends at the first "=" and
// the type at the first ":", and what follows is kept as it stands, so "S=string:a=b:c" has the
// value "a=b:c". An int takes no decimal point and must fit in 32 bits.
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
    // The template names its component by type, so the type has to be registered before the test
    // builds the prefab.
    eng::ComponentRegistry::Add<RunnerTestWindow>();
  }
};

TEST_F(RunnerWindowTest, TapsACloseButtonThroughTheRealInputPath) {
  std::string dir = TempDir();
  scene.reset();
  // The path is "ui/Win_" plus the window's name, which is where "open RunnerTestWindow" finds it
  // without a file on disk.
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
  // The line break right after TopDataWindow matters: the first listing goes on with
  // RunnerTestWindow, so only the listing made after the tap can match.
  EXPECT_NE(text.find("windows = MainWindow TopDataWindow\n"), std::string::npos) << text;
  EXPECT_NE(text.find("w.fgs:7: tap Win_RunnerTestWindow/Root/BG/btnClose: inactive"), std::string::npos) << text;
  EXPECT_EQ(runner.RunLine("expect-windows MainWindow TopDataWindow"), "");
  // The list has to match in full; naming only some of the open windows is a failure.
  EXPECT_NE(runner.RunLine("expect-windows MainWindow"), "");
  host.Quit();
  eng::Prefabs::Forget("ui/Win_RunnerTestWindow");
}

}  // namespace

// The headless demo never draws a frame until its last, and nothing taps the screen: parts of the
// main screen that show meanwhile must still be laid out before the floor panels measure their
// room, or every panel finds none and the demo's picture shows no panel at all.
TEST_F(HeadlessRunTest, TheDemoKeepsTheFloorPanelsOfItsFight) {
  std::string dir = TempDir();
  scene.reset();
  GameHost host(Options(dir));
  ASSERT_TRUE(host.Start());
  std::ostringstream out;
  ASSERT_EQ(RunDemo(host, 150.0, 1.f / 60.f, dir + "/demo.png", out), 0) << out.str();
  const int open = RoadMgr::Instance()->m_RoadFLV;
  // Floor 0 is open from the start, so this asks that the demo's play opened at least one more.
  ASSERT_GE(open, 1) << out.str();
  int shown = 0;
  for (int f = 0; f <= open; ++f) {
    eng::Node* panel = host.scene().FindPath("Road" + std::to_string(f) + "/UI/productLineUI");
    // A missing panel counts as not shown; the loop includes floor "open" itself, as the number is
    // the highest open floor and not a count.
    shown += panel && panel->activeInHierarchy();
  }
  EXPECT_GE(shown, 1) << "no open floor shows its level panel";
  eng::Node* lock = host.scene().FindPath("Road" + std::to_string(open + 1) + "/LockUI/FactoryUI");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->activeInHierarchy()) << "the floor for sale shows no lock panel";
  host.Quit();
}
