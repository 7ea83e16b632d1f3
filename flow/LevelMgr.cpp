/*
 * Starts, stops and switches the current world by taking the world-scoped managers through a fixed
 * sequence. Init runs at launch, restores the saved world number and hands over to InitLv;
 * GoToWorld clears, changes the number and runs InitLv again. The managers are singletons that
 * outlive a switch, so Clear and InitLv work as a pair. IsStart turns true near the end of InitLv
 * and false before Clear. Time away arrives as an OfflineTimeGain message and is turned into
 * money.
 */
#include "flow/LevelMgr.h"
#include "base/SoundMgr.h"

#include "base/LocalSave.h"
#include "base/PlayStats.h"
#include "base/Send.h"
#include "battle/BackGroundMgr.h"
#include "battle/CameraMgr.h"
#include "battle/CulMgr.h"
#include "battle/FlyMoneyMgr.h"
#include "battle/RoadMgr.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/NumText.h"
#include "flow/TimeMgr.h"
#include "progression/AchievementMgr.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionMgr.h"
#include "progression/OfflineMgr.h"
#include "progression/SpinMgr.h"
#include "progression/TipMgr.h"
#include "progression/UpgradeMgr.h"
#include "sdk/SDKBundle.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/TopDataWindow.h"

// Changes the world in memory and in the store together, so that the next launch resumes in it.
void LevelMgr::SetGameLv(int value) {
  CurrentWorld::SetGameLv(value);
  eng::Prefs::SetInt(GAMELV, value);
}

void LevelMgr::SetOnceTime(bool value) {
  m_OnceTime = value;
  eng::Prefs::SetInt(ONCETIME, value ? 1 : 0);
}

// An empty std::function throws when called, so the optional observer is tested first.
void LevelMgr::Step(std::string_view name) {
  if (onStep) onStep(name);
}

void LevelMgr::Init() {
  IsStart = false;
  // Goes to CurrentWorld directly, not through SetGameLv, so that reading the saved number does
  // not write it back.
  CurrentWorld::SetGameLv(LocalSave::GetIntInRange(GAMELV, 1, 1, 2));
  m_OnceTime = eng::Prefs::GetInt(ONCETIME, 0) == 1;
  // The flag is stored right after the event, so later launches on the same store skip it.
  if (!m_OnceTime) {
    SDKBundle::TrackCustomEvent(
        eng::Format("level:WorldNumber_{0}:NowLevel_{1}", eng::FormatNumber(GameLv(), "0000"), 0));
    SetOnceTime(true);
  }
  // Appends entries 1 and 2. A world is restarted with InitLv, not Init, because a second Init
  // would append them again.
  for (int i = 0; i < 2; ++i) roadMsgs.emplace_back(i + 1);
  SDKBundle::OnGameStarted("1");
  InitLv();
}

void LevelMgr::InitLv() {
  Step("CameraMgr.Init");
  CameraMgr::Instance()->Init();
  Step("CurrencyMgr.Init");
  CurrencyMgr::Instance()->Init();
  Step("BackGroundMgr.Init");
  BackGroundMgr::Instance()->Init();
  Step("RoadMgr.Init");
  RoadMgr::Instance()->Init();
  Step("FlyMoneyMgr.Init");
  FlyMoneyMgr::Instance()->Init();
  Step("UpgradeMgr.Init");
  UpgradeMgr::Instance()->Init();
  Step("AchievementMgr.Init");
  AchievementMgr::Instance()->Init();
  Step("MissionMgr.InitList");
  MissionMgr::Instance()->InitList();
  MissionMgr::Instance()->InitMsg();
  Step("TimeMgr.Init");
  TimeMgr::Instance()->Init();
  Step("AutoRewardMgr.Init");
  AutoRewardMgr::Instance()->Init();
  Step("SpinMgr.Init");
  SpinMgr::Instance()->Init();
  Step("CEOMgr.Init");
  CEOMgr::Instance()->Init();
  // RoadMgr was initialised well before CEOMgr, so the CEO factors can be applied to it only from
  // here on.
  RoadMgr::Instance()->ApplyCEOFactors();
  Step("TipMgr.Init");
  TipMgr::Instance()->Init();
  Step("LevelMgr.RefreshWindowModel");
  RefreshWindowModel();
  Step("CulMgr.Init");
  CulMgr::Instance()->Init();
  Step("OfflineMgr.Init");
  OfflineMgr::Instance()->Init();
  Step("LevelMgr.RefreshWindowData");
  RefreshWindowData();
  Step("IsStart");
  IsStart = true;
  Step("OfflineMgr.OnPause");
  // Runs with IsStart already true but before InitMsg, so an OfflineTimeGain sent during this call
  // does not reach OnOfflineTimeGain.
  OfflineMgr::Instance()->OnPause(false);
  Step("LevelMgr.InitMsg");
  InitMsg();
  // Each world has its own tune.
  SoundMgr::Instance()->PlayMusic("music" + std::to_string(GameLv()));
}

// Keeps the order of InitLv, not its reverse. It does not touch IsStart: GoToWorld and the in-game
// import set it to false first, and a new caller has to do the same.
void LevelMgr::Clear() {
  Step("CameraMgr.Clear");
  CameraMgr::Instance()->Clear();
  Step("CurrencyMgr.Clear");
  CurrencyMgr::Instance()->Clear();
  Step("BackGroundMgr.Clear");
  BackGroundMgr::Instance()->Clear();
  Step("RoadMgr.Clear");
  RoadMgr::Instance()->Clear();
  Step("FlyMoneyMgr.Clear");
  FlyMoneyMgr::Instance()->Clear();
  Step("UpgradeMgr.Clear");
  UpgradeMgr::Instance()->Clear();
  Step("AchievementMgr.Clear");
  AchievementMgr::Instance()->Clear();
  Step("MissionMgr.Clear");
  MissionMgr::Instance()->Clear();
  Step("TimeMgr.Clear");
  TimeMgr::Instance()->Clear();
  Step("AutoRewardMgr.Clear");
  AutoRewardMgr::Instance()->Clear();
  Step("SpinMgr.Clear");
  SpinMgr::Instance()->Clear();
  Step("CEOMgr.Clear");
  CEOMgr::Instance()->Clear();
  Step("TipMgr.Clear");
  TipMgr::Instance()->Clear();
  Step("CulMgr.Clear");
  CulMgr::Instance()->Clear();
  Step("OfflineMgr.Clear");
  OfflineMgr::Instance()->Clear();
  Step("LevelMgr.RefreshWindowData");
  RefreshWindowData();
  Step("LevelMgr.ClearMsg");
  ClearMsg();
}

void LevelMgr::GoToWorld(int Lv) {
  IsStart = false;
  // The managers must stop while the old world number is still current; anything they save under a
  // per-world key would otherwise land in the new world.
  Clear();
  SetGameLv(Lv);
  InitLv();
}

void LevelMgr::RefreshWindowModel() {
  // A window whose template is missing has been reported by the window manager; the world runs on.
  if (NewFloorWindow* window = NewFloorWindow::Instance()) window->SetModel();
  if (AutoRewardMgr::Instance()->m_shopBoostTime > 0) Send::SendMsg(SendType::DoubleIncomeOpen, true);
  Send::SendMsg(SendType::ShowButton, RoadMgr::Instance()->m_RoadFLV != -1);
}

void LevelMgr::RefreshWindowData() {
  if (TopDataWindow* window = TopDataWindow::Instance()) window->SetView();
}

void LevelMgr::InitMsg() {
  Send::RegisterMsg(SendType::OfflineTimeGain, BroadcastCallBack(this, &LevelMgr::OnOfflineTimeGain));
}

// The object and method must stay the same pair as in InitMsg, since they identify the handler to
// remove.
void LevelMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::OfflineTimeGain, BroadcastCallBack(this, &LevelMgr::OnOfflineTimeGain));
}

void LevelMgr::OnOfflineTimeGain(const Objs& _objs) {
  if (_objs.empty()) return;
  OffTimeGain(_objs[0].ToLong());
}

// The gain is income times offTime times the multiplier: 50, 120 and 0.5 give 3000. An offTime
// below 1 changes neither the money nor the statistics.
void LevelMgr::OffTimeGain(int64_t offTime) {
  if (offTime < 1) return;
  double income = CulMgr::Instance()->GetAllIncome(1);
  float mul = OfflineMgr::Instance()->GetOffTimeRewardMul();
  double gain = income * static_cast<double>(offTime) * static_cast<double>(mul);
  CurrencyMgr::Instance()->SetLevelMoney(gain);
  PlayStats::OfflinePaid(offTime);
}
