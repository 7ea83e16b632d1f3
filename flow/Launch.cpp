/*
 * Starts the game and drives its managers from the component callbacks. Awake prepares the
 * platform and helper components, Start runs the whole initialisation in one call, and the update,
 * quit and focus callbacks pass on to singletons.
 */
#include "flow/Launch.h"

#include "base/CoDelegator.h"
#include "base/ObjectPool.h"
#include "base/SoundMgr.h"
#include "base/Util.h"
#include "battle/BackGroundMgr.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "flow/GameStateMgr.h"
#include "flow/LevelMgr.h"
#include "flow/TimeMgr.h"
#include "progression/AutoRewardMgr.h"
#include "progression/OfflineMgr.h"
#include "progression/TipMgr.h"
#include "refdata/RefDataMgr.h"
#include "ui/screens/AdHold.h"
#include "ui/screens/TopDataWindow.h"

void Launch::Awake() {
  eng::Log::Info(" Launch Awake Begin......");
  eng::Log::Info(" QelFrameWork Version:0.1.9");
  eng::Screen::SetInvariantCulture();
  eng::Screen::SetSleepTimeout(eng::Screen::kNeverSleep);
  eng::Screen::SetVSyncCount(0);
  Util::AddMissingComponent<CoDelegator>(node());
  Util::AddMissingComponent<SoundMgr>(node());
  // The game runs in one scene: surviving scene loads needs nothing more here.
}

void Launch::Start() { InitClient(); }

void Launch::InitClient() {
  // Opened before the reference data is loaded; the switch to Main in InitLogic replaces it.
  GameStateMgr::Instance()->SwitchState(GameState::Loading);
  // Must stay ahead of InitLogic, so the managers start with the data in place.
  RefDataMgr::Instance()->InitBasic();
  InitLogic();
}

void Launch::InitLogic() {
  ObjectPool::Instance()->Init();
  LevelMgr::Instance()->Init();
  GameStateMgr::Instance()->SwitchState(GameState::Main);
  // After the switch to Main, because SwitchState closes window groups.
  TopDataWindow::OpenThis();
  AdHold::Install();
}

void Launch::Update() {
  TimeMgr::Instance()->Update();
  AutoRewardMgr::Instance()->Update();
  TipMgr::Instance()->Update();
}

void Launch::FixedUpdate() { BackGroundMgr::Instance()->OnFixUpdate(); }

// Quitting is reported as a pause.
void Launch::OnApplicationQuit() { OfflineMgr::Instance()->OnPause(true); }

// Losing focus gives OnPause(true), regaining it OnPause(false).
void Launch::OnApplicationFocus(bool focus) { OfflineMgr::Instance()->OnPause(!focus); }
