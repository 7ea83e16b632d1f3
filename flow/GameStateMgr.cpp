/*
 * Keeps the current and previous game state and swaps windows to match: SwitchState records the
 * change, closes the window groups, then opens the new state's window.
 */
#include "flow/GameStateMgr.h"

#include <string>

#include "engine/log/Log.h"
#include "ui/WindowMgr.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"

std::string GameStateName(GameState state) { return eng::EnumToText(state); }

void GameStateMgr::SwitchState(GameState state) {
  // Only logged: the switch still runs, reopens the window and leaves preState equal to curState.
  if (curState == state) eng::Log::Error("The Same State, Please Check Code");
  preState = curState;
  curState = state;
  // One window group per game state.
  for (int group = 0; group < kGameStateCount; ++group) WindowMgr::Instance()->CloseGroupWindow(group);
  // Comes after the closing loop, which would otherwise close the new window too.
  switch (curState) {
    case GameState::None: break;
    case GameState::Loading: WindowMgr::Instance()->OpenWindow<LoadingWindow>(); break;
    case GameState::Main: WindowMgr::Instance()->OpenWindow<MainWindow>(); break;
    default: eng::Log::Error("Undefined:" + GameStateName(curState)); break;
  }
}
