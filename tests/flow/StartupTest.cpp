/*
 * Checks how the game comes up: singletons made on demand, a state machine that swaps windows, and
 * the Launch component that sets both going. The tests take their scene, log and clock from the
 * WorldTest fixture and judge results by looking at nodes, open windows and log lines. The last
 * test runs the whole chain: adding Launch does the early setup, the first frame brings the game
 * to Main, and focus and quit events sent to the scene end up in OfflineMgr.
 */
#include <gtest/gtest.h>

#include "base/CoDelegator.h"
#include "base/Send.h"
#include "base/SoundMgr.h"
#include "engine/platform/Screen.h"
#include "flow/GameStateMgr.h"
#include "flow/Launch.h"
#include "flow/LevelMgr.h"
#include "progression/OfflineMgr.h"
#include "support/Fixture.h"
#include "ui/WindowMgr.h"
#include "ui/screens/TopDataWindow.h"

namespace {

class StartupTest : public fgtest::WorldTest {
 protected:
  void SetUp() override { fgtest::WorldTest::SetUp(); }
};

// Init just sets a flag, which shows that Instance() constructs the object and leaves Init to the
// caller.
struct Plain : Singleton<Plain> {
  int constructed = 0;
  bool initCalled = false;
  Plain() { ++constructed; }
  void Init() { initCalled = true; }
};

TEST_F(StartupTest, SingletonIsMadeOnFirstUseWithoutInit) {
  Plain* a = Plain::Instance();
  Plain* b = Plain::Instance();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->constructed, 1);
  EXPECT_FALSE(a->initCalled);
}

TEST_F(StartupTest, SingletonComponentCreatesNamedObjectWhenMissing) {
  SoundMgr* s = SoundMgr::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->node()->name(), "SoundMgr");
  EXPECT_EQ(SoundMgr::Instance(), s);
  EXPECT_EQ(scene->FindNode("SoundMgr"), s->node());
}

TEST_F(StartupTest, SecondSingletonComponentIsDestroyedWithItsObject) {
  eng::Node* first = scene->CreateNode("first");
  auto* c1 = first->AddComponent<CoDelegator>();
  eng::Node* second = scene->CreateNode("second");
  second->AddComponent<CoDelegator>();
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Warning, "has instance destory CoDelegator"));
  StepFrames(1);  // destruction happens at the frame boundary
  EXPECT_EQ(scene->FindNode("second"), nullptr);
  // The first instance keeps its place; the newcomer gives way instead of replacing it.
  EXPECT_EQ(CoDelegator::Instance(), c1);
  // A destroyed instance counts as empty: the next read creates a fresh one.
  eng::Weak<CoDelegator> old(c1);
  // This takes effect without a frame step, unlike the duplicate above, so the weak reference is
  // empty on the next line.
  eng::Node::Destroy(first);
  EXPECT_FALSE(old);
  CoDelegator* again = CoDelegator::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->node()->name(), "CoDelegator");
}

TEST_F(StartupTest, SwitchStateRules) {
  ExpectErrors({"The Same State, Please Check Code", "Undefined"});
  auto* gs = GameStateMgr::Instance();
  gs->SwitchState(GameState::Loading);
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("LoadingWindow"));
  gs->SwitchState(GameState::Main);
  EXPECT_EQ(gs->preState, GameState::Loading);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("LoadingWindow"));
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("MainWindow"));
  EXPECT_FALSE(log->Contains("The Same State, Please Check Code"));
  gs->SwitchState(GameState::Main);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "The Same State, Please Check Code"));
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("MainWindow"));
  // The refused switch still moves preState from Loading to Main, so it now equals the state that
  // stayed.
  EXPECT_EQ(gs->preState, GameState::Main);
  // An unknown state is logged with its number, and the old window is closed all the same.
  gs->SwitchState(static_cast<GameState>(7));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "Undefined:7"));
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("MainWindow"));
}

TEST_F(StartupTest, LaunchStartsTheGameAndForwardsFocusAndQuit) {
  eng::Node* go = scene->CreateNode("Launch");
  go->AddComponent<Launch>();
  // No frame has run yet, so everything down to the next StepFrames must already happen while
  // Launch is being added.
  auto lines = log->Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, " Launch Awake Begin......");
  EXPECT_EQ(lines[1].text, " QelFrameWork Version:0.1.9");
  EXPECT_EQ(eng::Screen::sleepTimeout(), -1);
  EXPECT_EQ(eng::Screen::vSyncCount(), 0);
  EXPECT_NE(go->GetComponent<CoDelegator>(), nullptr);
  EXPECT_NE(go->GetComponent<SoundMgr>(), nullptr);
  EXPECT_EQ(CoDelegator::Instance(), go->GetComponent<CoDelegator>());

  StepFrames(1);  // first frame: InitClient
  auto* gs = GameStateMgr::Instance();
  EXPECT_EQ(gs->curState, GameState::Main);
  // Both switches, to Loading and on to Main, fit into that single frame.
  EXPECT_EQ(gs->preState, GameState::Loading);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("LoadingWindow"));
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("MainWindow"));
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("TopDataWindow"));
  EXPECT_TRUE(LevelMgr::Instance()->IsStart);

  // Losing focus stamps the time, regaining it counts the absence, quitting stamps again.
  struct Catch {
    std::vector<int64_t> got;
    void Gain(const Objs& o) { got.push_back(o[0].As<int64_t>()); }
  } c;
  Send::RegisterMsg(SendType::OfflineTimeGain, BroadcastCallBack(&c, &Catch::Gain));
  auto* off = OfflineMgr::Instance();
  scene->SendApplicationFocus(false);
  const int64_t lost = off->OfflineDate();
  EXPECT_EQ(lost, clock->NowSeconds());
  clock->AdvanceSeconds(40);
  scene->SendApplicationFocus(true);
  EXPECT_EQ(c.got, std::vector<int64_t>{40});
  clock->AdvanceSeconds(5);
  scene->SendApplicationQuit();
  // 40 seconds away plus 5 after the return. Quitting moves the stamp but broadcasts no gain, so
  // the catcher still holds one entry.
  EXPECT_EQ(off->OfflineDate(), lost + 45);
  EXPECT_EQ(c.got.size(), 1u);
  // The bus was given the address of a local, so the registration has to go before c does.
  Send::UnregisterMsg(SendType::OfflineTimeGain, BroadcastCallBack(&c, &Catch::Gain));
}

}  // namespace
