/*
 * Enters the Loading state, loads a scene through the installed Loader and then enters the
 * requested state. The synchronous path does this in one call; the other starts a routine that
 * polls progress once per frame. Without a loader both go on with nothing loaded.
 */
#include "flow/LoadSceneMgr.h"

#include "base/CoDelegator.h"
#include "base/Send.h"
#include "flow/GameStateMgr.h"

namespace {
LoadSceneMgr::Loader& CurrentLoader() {
  static LoadSceneMgr::Loader loader;
  return loader;
}

// Takes its arguments by value because they must outlive LoadSceneAsyn. A progress of 0.4 is sent
// and waits a frame; 1 or more switches state without a last LoadingProgress.
eng::Routine AsyncLoad(std::function<float()> progress, GameState nextState) {
  for (;;) {
    float p = progress ? progress() : 1.f;
    if (p >= 1.0f) {
      GameStateMgr::Instance()->SwitchState(nextState);
      co_return;
    }
    Send::SendMsg(SendType::LoadingProgress, p);
    co_await eng::NextFrame{};
  }
}
}  // namespace

void LoadSceneMgr::SetLoader(Loader loader) { CurrentLoader() = std::move(loader); }

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
  GameStateMgr::Instance()->SwitchState(GameState::Loading);
  if (syn)
    LoadSceneSyn(sceneName, nextState);
  else
    LoadSceneAsyn(sceneName, nextState);
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
  if (CurrentLoader().loadNow) CurrentLoader().loadNow(sceneName);
  GameStateMgr::Instance()->SwitchState(nextState);
}

void LoadSceneMgr::LoadSceneAsyn(const std::string& sceneName, GameState nextState) {
  std::function<float()> progress;
  if (CurrentLoader().loadAsync) progress = CurrentLoader().loadAsync(sceneName);
  CoDelegator::StartRoutine(AsyncLoad(std::move(progress), nextState));
}
