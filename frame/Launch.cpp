/*
 * Brings the game up and then drives it from the engine's callbacks. Awake sets process-wide
 * options and adds the helper components; Start loads the tables, then the pool and the world, and
 * only then enters the Main state and opens the top window. After that the callbacks pass frames,
 * fixed steps, focus and quit on to the managers.
 */
#include "frame/Launch.h"

#include "battle/BackGroundMgr.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "frame/CoDelegator.h"
#include "frame/GameStateMgr.h"
#include "frame/LevelMgr.h"
#include "frame/ObjectPool.h"
#include "frame/SoundMgr.h"
#include "frame/TimeMgr.h"
#include "frame/Util.h"
#include "progression/AutoRewardMgr.h"
#include "progression/OfflineMgr.h"
#include "progression/TipMgr.h"
#include "refdata/RefDataMgr.h"
#include "ui/screens/TopDataWindow.h"

REGISTER_COMPONENT(Launch);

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
  GameStateMgr::Instance()->SwitchState(GameState::Loading);
  // The tables come before InitLogic because the world's managers are started there.
  RefDataMgr::Instance()->InitBasic();
  InitLogic();
}

void Launch::InitLogic() {
  ObjectPool::Instance()->Init();
  LevelMgr::Instance()->Init();
  GameStateMgr::Instance()->SwitchState(GameState::Main);
  TopDataWindow::Instance()->OpenThis();
}

void Launch::Update() {
  TimeMgr::Instance()->Update();
  AutoRewardMgr::Instance()->Update();
  TipMgr::Instance()->Update();
}

void Launch::FixedUpdate() { BackGroundMgr::Instance()->OnFixUpdate(); }

void Launch::OnApplicationQuit() { OfflineMgr::Instance()->OnPause(true); }

// Losing focus counts as a pause and regaining it as a resume, hence the negation; quitting is
// reported as a pause too.
void Launch::OnApplicationFocus(bool focus) { OfflineMgr::Instance()->OnPause(!focus); }
