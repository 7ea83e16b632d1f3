// The loading screen follows the load progress while it is open; the two windows without content
// open and close like any other.
#include "MainScreenFixture.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameStateMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/BattleWindow.h"
#include "ui/screens/CopyWindow.h"
#include "ui/screens/LoadingWindow.h"

namespace {

using fgtest::MainScreenTest;

// Drives the loading screen from outside, through game state switches and progress messages, and
// reads the result off its bar and label. Entering the loading state opens the window and entering
// the main state closes it; messages are sent in both states to show when it listens. The second
// test opens and closes the two empty windows through their own static calls.
TEST_F(MainScreenTest, LoadingWindowShowsTheProgressWhileOpenAndIsClosedOnceTheGameRuns) {
  StartGame(0);
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("LoadingWindow")) << "the switch to the main state closed it";
  LoadingWindow* loading = LoadingWindow::Instance();
  ASSERT_NE(loading, nullptr);
  eng::Node* fill = loading->node()->Find("Root/Bar/Fill");
  eng::Text* label = loading->node()->Find("Root/Bar/Text")->GetComponent<eng::Text>();

  GameStateMgr::Instance()->SwitchState(GameState::Loading);
  ASSERT_TRUE(WindowMgr::Instance()->IsOpen("LoadingWindow"));
  EXPECT_EQ(label->text(), "0%");
  struct Case {
    float sent;
    float shown;
    const char* text;
  };
  // The bar's right anchor is the progress itself, held to 0 to 1: sending 1.7 fills it to 1 with
  // "100%", and -3 empties it to "0%".
  for (const Case& c :
       {Case{0.25f, 0.25f, "25%"}, Case{1.f, 1.f, "100%"}, Case{1.7f, 1.f, "100%"}, Case{-3.f, 0.f, "0%"}}) {
    Send::SendMsg(SendType::LoadingProgress, c.sent);
    EXPECT_FLOAT_EQ(fill->GetComponent<eng::RectTransform>()->anchorMax().x, c.shown) << c.sent;
    EXPECT_EQ(label->text(), c.text) << c.sent;
  }

  GameStateMgr::Instance()->SwitchState(GameState::Main);
  // The last case above left "0%", so a window still listening would now read "50%".
  Send::SendMsg(SendType::LoadingProgress, 0.5f);
  EXPECT_EQ(label->text(), "0%") << "a closed window hears nothing";
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("MainWindow"));
}

TEST_F(MainScreenTest, TheWindowsWithoutContentOpenAndClose) {
  StartGame(0);
  CopyWindow::OpenThis();
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("CopyWindow"));
  CopyWindow::CloseThis();
  EXPECT_FALSE(WindowMgr::Instance()->IsOpen("CopyWindow"));
  BattleWindow::OpenThis();
  EXPECT_TRUE(WindowMgr::Instance()->IsOpen("BattleWindow"));
  BattleWindow::CloseThis();
  EXPECT_FALSE(Shown(BattleWindow::Instance()->node()));
  EXPECT_FALSE(log->ContainsPart("无法获得窗口"));
}

}  // namespace
