#include "flow/GameStateMgr.h"

#include <string>

#include "engine/log/Log.h"
#include "ui/WindowMgr.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::None: return "None";
    case GameState::Loading: return "Loading";
    case GameState::Main: return "Main";
  }
  static thread_local std::string number;
  number = std::to_string(static_cast<int>(state));
  return number.c_str();
}

void GameStateMgr::SwitchState(GameState state) {
  if (curState == state) eng::Log::Error("The Same State, Please Check Code");
  preState = curState;
  curState = state;
  // One window group per game state.
  for (int group = 0; group < kGameStateCount; ++group) WindowMgr::Instance()->CloseGroupWindow(group);
  switch (curState) {
    case GameState::None: break;
    case GameState::Loading: WindowMgr::Instance()->OpenWindow<LoadingWindow>(); break;
    case GameState::Main: WindowMgr::Instance()->OpenWindow<MainWindow>(); break;
    default: eng::Log::Error(std::string("Undefined:") + GameStateName(curState)); break;
  }
}
