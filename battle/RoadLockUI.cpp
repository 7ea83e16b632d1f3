/*
 * Takes a floor that is for sale through its stages. On a time-locked floor, paying for the permit
 * moves the stage from Money to Diamond, and the countdown, diamonds or a rewarded ad then moves
 * it to None, where the ordinary unlock button takes over and ends in RoadControl::Show. Each
 * change of stage is saved by SetLockTimeEnd and then drawn by SetView, which chooses the visible
 * block from that stage. Currency messages refresh only the grey covers. The countdown and the ad
 * callback share alive_ with the panel, because either may run after it is gone.
 */
#include "battle/RoadLockUI.h"
#include "base/Lang.h"

#include <string>

#include "base/AcNumMgr.h"
#include "base/CoDelegator.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "base/Util.h"
#include "battle/Afford.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/text/Rounding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "sdk/AdManager.h"

namespace {

constexpr int kPermitSeconds = 300;
constexpr const char* kNoCash = "tip.noCash";
constexpr const char* kNoDiamond = "tip.noDiamondShort";

// The permit's wait with the FloorTime CEO skill: (1 + total) x seconds, truncated.
int WithCEOFactor(int seconds) {
  // A total of -0.25 gives a factor of 0.75, so 300 seconds become 225; a total of 0 leaves the
  // wait as it is.
  const float factor = 1.f + CEOMgr::Instance()->GetTypeAddition(CEOSkillType::FloorTime);
  return eng::TruncToInt(factor * static_cast<float>(seconds));
}

// Floating tips sit on the main screen.
void Tip(const char* id) { AutoTipGBMgr::TipAc(0, Lang::Get(id), BattleLinks::MainScreen()); }

}  // namespace

// The buttons the panel listens to, held weakly so that letting go is safe in any order.
struct RoadLockUI::Listened {
  // One slot for each entry of the bindings table in InitMsg, under the same index.
  eng::Weak<eng::Button> buttons[4];
};

RoadLockUI::RoadLockUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl)
    : bh(_bh), level(_roadControl ? _roadControl->level : 0), Obj(_Obj), roadControl(_roadControl) {
  LockDiamond = 25;
  LOCKTIME_ = "LOCKTIME";
  LOCKTIMEEND_ = "LOCKTIMEEND";
  // Without a panel node the widget pointers stay null and the rest of the constructor still runs,
  // so later code must expect null widgets.
  if (!Obj) {
    eng::Log::Warning("RoadLockUI: floor " + std::to_string(bh) + " has no lock panel (LockUI/FactoryUI)");
  } else {
    Lock = Obj->Find("Lock");
    btnLock = Util::GetChildControl<eng::Button>(Obj, "Lock/btnUpgrade");
    txtLockMoney = Util::GetChildControl<eng::Text>(Obj, "Lock/btnUpgrade/Text");
    txtEta = Util::GetChildControl<eng::Text>(Obj, "Eta");
    TimeLock = Obj->Find("TimeLock");
    TimeLockTime = Obj->Find("TimeLock/BuildingPermitPending");
    btnTimeLock = Util::GetChildControl<eng::Button>(Obj, "TimeLock/BuildingPermitPending/btnDiamond");
    btnTimeLockAD = Util::GetChildControl<eng::Button>(Obj, "TimeLock/BuildingPermitPending/btnSkip");
    txtTimeLockDiamond = Util::GetChildControl<eng::Text>(Obj, "TimeLock/BuildingPermitPending/btnDiamond/Text");
    txtLockTime = Util::GetChildControl<eng::Text>(Obj, "TimeLock/BuildingPermitPending/TextTime");
    TimeLockPre = Obj->Find("TimeLock/BuildingPermit");
    btnTimeLockPre = Util::GetChildControl<eng::Button>(Obj, "TimeLock/BuildingPermit/btnUpgrade");
    txtLockTimePre = Util::GetChildControl<eng::Text>(Obj, "TimeLock/BuildingPermit/btnUpgrade/Text");
    LockGray = Obj->Find("Lock/btnUpgrade/unactive");
    TimeLockPreGray = Obj->Find("TimeLock/BuildingPermit/btnUpgrade/unactive");
    TimeLockGray = Obj->Find("TimeLock/BuildingPermitPending/btnDiamond/unactive");
  }
  // Must be set before LoadData and SetView, which both read it.
  IsTimeLock = bh == 5 || (level == 2 && bh == 0);
  // Builds the save keys that SetLockTime and SetLockTimeEnd write to, so it has to come before
  // anything that can change the stage.
  LoadData();
  InitMsg();
  SetView();
}

RoadLockUI::~RoadLockUI() {
  *alive_ = false;
  // alive_ is already false here, so a routine or ad callback that still fires returns without
  // touching the members.
  StopCoutDown();
  ClearMsg();
}

void RoadLockUI::SetLockTime(int value) {
  m_LockTime = value;
  LocalSave::SetInt(LOCKTIME, value);
}

void RoadLockUI::SetLockTimeEnd(TimeLockCdt value) {
  m_LockTimeEnd = value;
  LocalSave::SetInt(LOCKTIMEEND, static_cast<int32_t>(value));
}

void RoadLockUI::LoadData() {
  // The keys carry the world but not the floor, so the panels of one world all read the same stage
  // and remaining time.
  LOCKTIMEEND = LocalSave::WorldKey(LOCKTIMEEND_, level);
  LOCKTIME = LocalSave::WorldKey(LOCKTIME_, level);
  const int stored = LocalSave::GetInt(LOCKTIMEEND, static_cast<int32_t>(TimeLockCdt::Money));
  // A stage that is none of the three (a damaged save) still needs the permit.
  m_LockTimeEnd = stored == 0 ? TimeLockCdt::None : stored == 2 ? TimeLockCdt::Diamond : TimeLockCdt::Money;
  // A floor without a time lock can read Diamond from the shared key too; the IsTimeLock test
  // keeps it from starting a countdown of its own.
  if (m_LockTimeEnd == TimeLockCdt::Diamond && IsTimeLock) SetCountdown();
}

void RoadLockUI::InitMsg() {
  if (!listened_) listened_ = std::make_unique<Listened>();
  struct Binding {
    eng::Button* button;
    void (RoadLockUI::*handler)();
  } bindings[4] = {{btnLock, &RoadLockUI::OnLockClick},
                   {btnTimeLock, &RoadLockUI::OnTimeLockClick},
                   {btnTimeLockAD, &RoadLockUI::OnTimeLockADClick},
                   {btnTimeLockPre, &RoadLockUI::OnTimeLockPreClick}};
  for (int i = 0; i < 4; ++i) {
    eng::Button* b = bindings[i].button;
    // A slot that still holds its button is skipped, so a second call adds no second click
    // handler.
    if (!b || listened_->buttons[i]) continue;
    auto handler = bindings[i].handler;
    // Registered with this as the owner, which is what ClearMsg passes to RemoveListeners.
    b->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    listened_->buttons[i].reset(b);
  }
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &RoadLockUI::OnBalanceChange));
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &RoadLockUI::OnBalanceChange));
}

void RoadLockUI::OnBalanceChange(const Objs&) { SetAffordable(); }

void RoadLockUI::SetAffordable() {
  CurrencyMgr* currency = CurrencyMgr::Instance();
  // Having exactly the price counts as enough, as in the click handlers, which refuse only when
  // the price is greater than the money.
  const bool moneyShort = currency->Money() < CulMgr::Instance()->GetRoadUnLockMoney(bh);
  Util::SetActive(LockGray, moneyShort);
  Util::SetActive(TimeLockPreGray, moneyShort);
  Util::SetActive(TimeLockGray, currency->Diamond() < LockDiamond);
}

void RoadLockUI::SetEta() {
  // Only read: a run that never draws leaves it alone.
  if (!txtEta || BattleLinks::Screenless()) return;
  // The wait for the price on show (a running countdown has none), at today's income.
  const bool priced = !(IsTimeLock && m_LockTimeEnd == TimeLockCdt::Diamond);
  // A named empty string lets both branches below yield a reference, with no copy made on each
  // refresh.
  static const std::string kNone;
  const std::string& when = priced ? eta_.For(CulMgr::Instance()->GetRoadUnLockMoney(bh)) : kNone;
  if (txtEta->text() != when) txtEta->SetText(when);
}

void RoadLockUI::ClearMsg() {
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &RoadLockUI::OnBalanceChange));
  Send::UnregisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &RoadLockUI::OnBalanceChange));
  if (!listened_) return;
  for (auto& w : listened_->buttons) {
    // The weak reference gives null for a button that has already been destroyed, and that one is
    // passed over.
    if (eng::Button* b = w.get()) b->onClick.RemoveListeners(this);
    w.reset();
  }
}

void RoadLockUI::SetView() {
  SetEta();
  SetAffordable();
  CulMgr* cul = CulMgr::Instance();
  // m_LockTimeEnd starts as Money on ordinary floors as well, so the stage alone can't decide;
  // without IsTimeLock they would show a permit.
  if (IsTimeLock && m_LockTimeEnd != TimeLockCdt::None) {
    Util::SetActive(TimeLock, true);
    Util::SetActive(Lock, false);
    if (m_LockTimeEnd == TimeLockCdt::Money) {
      Util::SetActive(TimeLockTime, false);
      Util::SetActive(TimeLockPre, true);
      Util::SetText(txtLockTimePre, AcNumMgr::ACNum(cul->GetRoadUnLockMoney(bh), false, 3));
    } else {
      Util::SetActive(TimeLockTime, true);
      Util::SetActive(TimeLockPre, false);
      Util::SetText(txtLockTime, CountdownText(m_LockTime));
      Util::SetText(txtTimeLockDiamond, eng::ToText(LockDiamond));
    }
    return;
  }
  Util::SetActive(TimeLock, false);
  Util::SetActive(Lock, true);
  const double price = cul->GetRoadUnLockMoney(bh);
  Util::SetText(txtLockMoney, price == 0.0 ? Lang::Get("price.free") : AcNumMgr::ACNum(price, false, 3));
}

std::string RoadLockUI::CountdownText(int s) {
  const int minutes = s / 60;
  const int seconds = s % 60;
  std::string m = std::to_string(minutes);
  std::string sec = std::to_string(seconds);
  // Below 600 seconds the minutes have one digit and get a leading zero: 65 gives "01:05", 600
  // gives "10:00".
  if (s < 600) m = "0" + m;
  if (seconds <= 9) sec = "0" + sec;
  return eng::Format("{0}:{1}", m, sec);
}

void RoadLockUI::SetCountdown() {
  // Restarting would run two countdowns on one key.
  StopCoutDown();
  // With nothing saved yet the wait starts from kPermitSeconds; otherwise it resumes from the
  // seconds that the last tick stored.
  const int stored = LocalSave::GetInt(LOCKTIME, kPermitSeconds);
  // While the CEO totals are unknown the countdown starts on the plain time, and ApplyCEOFactor
  // scales what is left once they arrive.
  factorPending = !CEOMgr::Instance()->AdditionKnown();
  m_LockTime = factorPending ? stored : WithCEOFactor(stored);
  COCountDown = CoDelegator::StartRoutine(Countdown());
}

void RoadLockUI::ApplyCEOFactor() {
  if (!factorPending) return;
  // Cleared before the running check, so a countdown that has already stopped uses up the pending
  // factor without changing the time.
  factorPending = false;
  if (!COCountDown.running()) return;
  // Works on the remainder, not the full wait: with a total of -0.5, 290 seconds left become 145.
  // The next tick saves the result.
  m_LockTime = WithCEOFactor(m_LockTime);
  Util::SetText(txtLockTime, CountdownText(m_LockTime));
}

eng::Routine RoadLockUI::Countdown() {
  // The routine runs on the delegator and may outlive the panel: it checks it every step.
  std::shared_ptr<bool> alive = alive_;
  for (;;) {
    if (!*alive) co_return;
    // Checked before the first wait, so a countdown that starts at zero or below ends the permit
    // stage at once.
    if (m_LockTime <= 0) {
      SetLockTimeEnd(TimeLockCdt::None);
      SetView();
      co_return;
    }
    Util::SetText(txtLockTime, CountdownText(m_LockTime));
    co_await eng::WaitForSeconds(1.f);
    // The panel may have been destroyed during the wait, so the flag is read again before
    // m_LockTime is touched.
    if (!*alive) co_return;
    // Saves every second, so a restart loses at most the tick in progress.
    SetLockTime(m_LockTime - 1);
  }
}

void RoadLockUI::StopCoutDown() {
  if (COCountDown.running()) CoDelegator::StopRoutineEx(COCountDown);
  COCountDown = eng::RoutineHandle();
}

void RoadLockUI::OnLockClick() {
  // Tested before the price is taken, so no money is spent when there is no floor to open.
  if (!roadControl) return;
  CurrencyMgr* currency = CurrencyMgr::Instance();
  const double price = CulMgr::Instance()->GetRoadUnLockMoney(bh);
  if (price > currency->Money()) {
    Tip(kNoCash);
    return;
  }
  currency->DecreaseMoney(price);
  BackGroundMgr::Instance()->NewFloorSet();
  roadControl->Show();
  BackGroundMgr::Instance()->FollowNewFloor();
}

void RoadLockUI::OnTimeLockPreClick() {
  CurrencyMgr* currency = CurrencyMgr::Instance();
  const double price = CulMgr::Instance()->GetRoadUnLockMoney(bh);
  if (price > currency->Money()) {
    Tip(kNoCash);
    return;
  }
  currency->DecreaseMoney(price);
  // Stored before SetView, which would otherwise draw the permit offer again.
  SetLockTimeEnd(TimeLockCdt::Diamond);
  SetView();
  SetCountdown();
}

void RoadLockUI::OnTimeLockClick() {
  CurrencyMgr* currency = CurrencyMgr::Instance();
  if (currency->Diamond() >= LockDiamond) {
    currency->DecreaseDiamond(LockDiamond);
    SetLockTimeEnd(TimeLockCdt::None);
    SetView();
  } else {
    Tip(kNoDiamond);
  }
}

void RoadLockUI::OnTimeLockADClick() {
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardADReadyForTap()) return;
  std::shared_ptr<bool> alive = alive_;
  // The lambda holds its own copy of the shared flag, so it can test it even after the panel has
  // been deleted.
  ads->ShowRewardAD("skip_unlock_time", [this, alive] {
    if (*alive) SuccessAD();
  });
}

void RoadLockUI::SuccessAD() {
  SetLockTimeEnd(TimeLockCdt::None);
  SetView();
}

void RoadLockUI::Clear() {
  StopCoutDown();
  ClearMsg();
}
