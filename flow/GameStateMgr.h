#pragma once
#include "base/GameState.h"
#include "base/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
 public:
  GameState curState = GameState::None;
  GameState preState = GameState::None;

  void Init() {}
  void Clear() {}
  // Closes window groups 0..2 and opens the new state's window.
  void SwitchState(GameState state);
};
